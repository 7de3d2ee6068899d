#pragma once
// First start in a new, empty data folder: every table created from its
// declaration, the shipped Idioma.ES written, one configuration record with
// working defaults and the superuser with the password the person starting
// the program chooses.  A folder that already holds tables is never
// initialised again; a missing table file there stops the start-up with the
// program's message (TData::ComprobarFicheros).
#include <QString>

#include <functional>
#include <vector>

class TData;

// What the first start asks; the shell's form implements it, tests and the
// command-line tool answer it themselves.
class TPrimerInicio_Preguntas {
public:
    virtual ~TPrimerInicio_Preguntas() = default;
    // The superuser's password; false when the person cancels.
    virtual bool PideClaveSuperusuario(QString& clave) = 0;
};

namespace PrimerInicio {

// The superuser's code and name.
QString CodigoSuperusuario();
QString NombreSuperusuario();

// A row of a code list written on first start: code and name (UTF-8).
struct TFilaMaestro {
    const char* Codigo;
    const char* Nombre;
};
// The countries (PAISES) and the cost regroupings (REAGRUPA, "ACAJ" and
// "AVAR", the defaults of new boxes, accessories and free materials) a new
// folder gets: no form adds them.
const std::vector<TFilaMaestro>& PaisesIniciales();
const std::vector<TFilaMaestro>& ReagrupamientosIniciales();

// True when none of the tables' data files exists in the data folder; while
// another workstation fills the folder, its end is waited for first.
bool CarpetaNueva(const TData& data);

// Raises the message abort when the data folder's path names something that
// is not a folder (a plain file): no table could ever be created there.
void CompruebaCarpeta(const QString& carpeta);

// What fills a new folder after its tables, configuration and superuser were
// written (the tables closed); raises on failure.
using TLlena = std::function<void(TData&)>;

// Initialises a new data folder (creating it when needed), then runs Llena
// when given.  False, doing nothing, when the folder already holds tables.
// Cancelling the password question is the silent abort; an empty password, a
// refused folder or a failed creation or filling raise a message.  On any
// failure the files made so far are removed again, so that the next start
// finds an empty folder.  The folder is filled under a lock: a workstation
// that was asked the password while another filled the folder waits for it
// and then raises that the folder was just prepared elsewhere.
bool Inicializa(TData& data, TPrimerInicio_Preguntas& preguntas, const TLlena& Llena = {});

// The start-up's data step: Inicializa when the folder is new, then the
// check that every table file is there (raises "No existe el fichero:").
// True when the folder was initialised now.
bool Prepara(TData& data, TPrimerInicio_Preguntas& preguntas);

} // namespace PrimerInicio
