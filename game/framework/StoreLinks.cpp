/*
 * Keeps the shared addresses as plain statics; LoadSettings() fills only those still empty, so an
 * address published earlier wins over the settings.
 */
#include "game/framework/StoreLinks.h"

#include "game/framework/GameStatics.h"

#include "engine/services/Settings.h"

std::string StoreLinks::rate_us_link;
std::string StoreLinks::more_games_link;
std::string StoreLinks::more_games_link1;
std::string StoreLinks::privacy_link;

void StoreLinks::LoadSettings() {
    if (more_games_link1.empty()) more_games_link1 = eng::Settings::GetString("links.more_games_link1");
    if (privacy_link.empty()) privacy_link = eng::Settings::GetString("links.privacy_link");
}

// Registers pointers to the statics themselves, under the names the `links` component uses for
// them.
void StoreLinks::RegisterStatics() {
    GameStatics::Add("links::rate_us_link", &rate_us_link);
    GameStatics::Add("links::more_games_link", &more_games_link);
    GameStatics::Add("links::more_games_link1", &more_games_link1);
    GameStatics::Add("links::privacy_link", &privacy_link);
}
