// PlayerStates: the bike's ride state.
#pragma once

enum class PlayerStates { Idle = 0, Alive = 1, GameOver = 2, GameComplete = 3, none = 4 };
