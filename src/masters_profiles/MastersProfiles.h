#pragma once
// The masters of profile systems and components: their browse entries
// installed as the choosers' (start-up).
namespace talvex::MastersProfiles {
void Instala();
}
