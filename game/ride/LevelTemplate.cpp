/*
 * Exposes the level's world name to reflection as "world".
 */
#include "game/ride/LevelTemplate.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(LevelTemplate)
void LevelTemplate::Reflect(eng::TypeBuilder<LevelTemplate> &t) { t.Field("world", &LevelTemplate::world); }
