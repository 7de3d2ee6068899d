#pragma once
// User passwords.  A password is kept only as a salted PBKDF2-HMAC-SHA256
// hash in the users table's CLAVEHASH field; CLAVE holds a mark that a
// password exists (never the password).  A record of an older data folder
// whose CLAVE still holds the plain password is verified once against it and
// then rewritten with a hash read by the same rule.
#include <QString>

namespace db {
class TDataSet;
}

namespace DatosClaves {

// PBKDF2 rounds of new hashes.
inline constexpr int Rondas = 120000;

// "PBKDF2-SHA256$rounds$salt$hash" (salt and hash in base 64), a fresh
// random salt every call.
QString Clave_Hash(const QString& clave);
// The same for a legacy plain password, "PBKDF2-SHA256-8$...": the hash of
// its first 8 characters, trailing blanks removed, the rule it is read by.
QString Clave_HashAntigua(const QString& clave);
// Whether clave gives hash; false for a malformed hash.
bool Clave_Verifica(const QString& clave, const QString& hash);

// What CLAVE holds when the user has a password.
QString MarcaClave();

// On the current record of the users table (the main table, not the twin):
// whether the user has a password.
bool Usuario_TieneClave(db::TDataSet* usuarios);
// Sets the password of the current record (edit or insert state); an empty
// clave removes it.  Raises a message when the table lacks CLAVEHASH (an
// older layout not yet converted): a password is never stored in clear.
void Usuario_PonClave(db::TDataSet* usuarios, const QString& clave);
// Whether clave is the user's password (a user without one accepts only an
// empty clave).  A legacy plain password is compared as the older program
// did, both texts cut or padded with blanks to 8 characters; one that
// matches is replaced at once by its Clave_HashAntigua (the record is edited
// and posted), so the same texts keep opening.  Any other hash is compared
// in full.
bool Usuario_VerificaClave(db::TDataSet* usuarios, const QString& clave);

} // namespace DatosClaves
