#pragma once

namespace game {

// Where a run is. Ready: prepared, the world standing until the first jump. Running. Paused:
// behind the pause or help screen. Ended: the hero died or the meter ran out. Finale: every
// level is done and the closing sequence plays; only the restart button answers. A view not
// yet prepared counts as Ended. The world moves only while Running.
enum class RunState { Ready, Running, Paused, Ended, Finale };

}  // namespace game
