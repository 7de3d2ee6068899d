#pragma once
// "Opciones del programa": the configuration record CONFIGUR, the
// configuration document and TALVEX.INI, the standard glass and panel
// distances and the default supplier conditions, on ten pages shown by
// permission.  The record is kept in edit state while the form is open; Exit
// cancels it, Save writes everything or nothing.
#include "controls/runtime/FormRuntime.h"
#include "shell/Opciones_Programa_Reglas.h"

#include <QByteArray>
#include <QMap>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace GeneralApollo {
class TApolloTable2;
}
namespace db {
class TDataSource;
}

namespace talvex {
class TDatos_CondicionesProveedores;
class TDatos_DistanciasVidrios;
class TDbRichEditExt;
class TMyButton;
class TMyDrawGrid;
class TMyImage;
namespace Datos_Configuracion {
class TDatos_Configuracion;
}

class TOpciones_Programa_Form : public TForm {
    Q_OBJECT
public:
    explicit TOpciones_Programa_Form(QWidget* parent = nullptr);
    ~TOpciones_Programa_Form() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The control of a record field ("Ed_" + field name), nullptr for none.
    QWidget* Control(const QString& Campo) const { return FControles.value(Campo); }
    // Values the form will store in the record.
    const Opciones_Programa::TValores& Valores() const { return FValores; }
    Datos_Configuracion::TDatos_Configuracion& Configuracion() { return *FConfiguracion; }
    TDatos_DistanciasVidrios& Distancias() { return *FDistancias; }
    TDatos_CondicionesProveedores& Condiciones() { return *FCondiciones; }
    // Loads a logo (0..3: EMPLOGO, EMPLOGOBN, EMPLOGO2, EMPLOGO2BN) from a
    // file; raises the message abort when it is no BMP, JPEG or PNG picture
    // within the size limits.
    void Logo_Carga(int Logo, const QString& Fichero);
    void Logo_Borra(int Logo);
    // Runs an operation of the supplier-condition or distance grid.
    void Grid_Operacion(TMyDrawGrid* Grid, int Operacion, int Linea);
    // Applies the size and folder boxes into the configuration object.
    void Configuracion_Aplica();

    QTabWidget* Paginas = nullptr;
    TMyDrawGrid* Proveedores_Grid = nullptr;
    TMyDrawGrid* Distancias_Grid = nullptr;
    std::array<TMyDrawGrid*, 4> Colores_Grid{};   // VentanaPan, VentanaImp, ImpresoColor, ImpresoGris
    std::array<TMyImage*, 4> Logos{};
    std::array<TDbRichEditExt*, 9> Pies{};
    QCheckBox* EdNifEnPresupYPedido = nullptr;
    QCheckBox* EdPrintBmp = nullptr;
    TMyButton* ButtonDesglose = nullptr;
    TMyButton* ButtonSave = nullptr;
    TMyButton* ButtonExit = nullptr;

private:
    void creaGeneral1();
    void creaGeneral2();
    void creaEmpresa();
    void creaPies();
    void creaCarpetas();
    void creaApariencia();
    void creaColores();
    void aplicaVisibilidad();
    void muestraValores(const QStringList* Solo = nullptr);
    void muestraNombres();
    void muestraConfiguracion();
    void cambioCampo(const QString& Campo);
    void validaCampo(const QString& Campo);
    bool validaTodo();
    void codigoCambiado(const QString& Campo);
    void imprimirBitmapCambiado();

    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> FConfiguracion;
    std::unique_ptr<TDatos_DistanciasVidrios> FDistancias;
    std::unique_ptr<TDatos_CondicionesProveedores> FCondiciones;
    std::unique_ptr<db::TDataSource> FFuente;
    GeneralApollo::TApolloTable2* FTabla = nullptr;
    Opciones_Programa::TValores FValores;
    QMap<QString, QWidget*> FControles;
    QMap<QString, QLabel*> FNombres;
    QMap<QString, QLineEdit*> FTamanyos;     // configuration sizes by key
    std::array<QLineEdit*, 2> FCarpetas{};
    std::array<QByteArray, 4> FLogos;
    std::array<bool, 4> FLogoCambiado{};
    bool FValidando = false;
    bool FEditando = false;
    QString FUltimoOperario;
    QString FUltimoCodPos;
};

namespace Opciones_Programa {

// True when the form closed with Save.
bool Abrir();

// What the form writes, given the record in edit state: the values and
// logos into the record, the three objects into their blobs, the INI file
// (keeping sections the configuration does not own).  Everything is written
// or nothing: the INI file goes back to its old bytes when the post fails.
// Empty on success, else why not (the record stays in edit state).
QString Guarda(GeneralApollo::TApolloTable2& Tabla, const TValores& Valores,
               const std::array<QByteArray, 4>& Logos, const std::array<bool, 4>& LogoCambiado,
               const Datos_Configuracion::TDatos_Configuracion& Configuracion,
               const TDatos_DistanciasVidrios& Distancias, const TDatos_CondicionesProveedores& Condiciones,
               const QString& FicheroIni);

// The largest logo file and picture side accepted.
constexpr qint64 kLogoBytesMaximo = 8 * 1024 * 1024;
constexpr int kLogoLadoMaximo = 8000;

// Dialogs that belong to other modules, installed by them: the profit
// percentages of the configuration, on the field Campo when not blank (True
// when changed), and one supplier condition (mode 0 show, 1 edit, 2 add; True
// on Save, Item the row).
using TAbrirBeneficios = std::function<bool(TValores& Valores, const QString& Campo)>;
using TAbrirCondicion = std::function<bool(TDatos_CondicionesProveedores& Condiciones, int Modo, int& Item)>;
void SetAbrirBeneficios(TAbrirBeneficios f);
void SetAbrirCondicion(TAbrirCondicion f);
// The colour chooser (the system's colour dialog unless replaced).
using TElegirColor = std::function<bool(qint32& Color)>;
void SetElegirColor(TElegirColor f);

} // namespace Opciones_Programa

} // namespace talvex
