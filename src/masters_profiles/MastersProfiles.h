#pragma once
// The masters of profile systems and components: their browse entries
// installed as the choosers', and the two profile use queries as the
// store's entries (start-up).
namespace talvex::MastersProfiles {
void Instala();
}
