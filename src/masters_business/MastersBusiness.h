#pragma once
// The glass, accessory and business masters: their browse entries installed
// as the choosers' (start-up).
namespace talvex::MastersBusiness {
void Instala();
}
