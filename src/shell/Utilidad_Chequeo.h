#pragma once
// The window "Chequeo interno": packing, the internal check and reindexing
// over every table, with a mark per table and per group of the rebuild of
// the relations between documents, over the maintenance routines of the
// documents library.
#include "controls/runtime/FormRuntime.h"
#include "documents/Utilidad_Chequeo.h"

#include <QColor>
#include <QList>

#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class TData;

namespace talvex {
class TMyButton;

namespace Utilidad_Chequeo {

// The colours of a row of the window: red while the operation runs, yellow
// for the table in hand, green once done, black when nothing runs.
enum TEstadoFila { uef_Parada, uef_Trabajando, uef_EnCurso, uef_Hecha };
QColor Fila_Color(TEstadoFila Estado);
// The mark of a finished row (the check mark).
QString Marca_Hecha();

// What the window shows of its parts while working or not.
struct TVisibles {
    bool Botones;
    bool Porcentaje1;
    bool Porcentaje2;
    bool Recalculo;
};
TVisibles Visibles(TUtilidad_Chequeo_Operacion Op, bool Trabajando);

// The operation with every table closed exclusively first and every table
// reopened afterwards, also when it fails (the failure goes on).  Checks the
// operation's right first (none for the reindex of missing indexes).
void Ejecutar(TData& Data, TUtilidad_Chequeo_Operacion Op, TUtilidad_Chequeo_Avisos* Avisos);

// Runs the window for Op: the reindex of missing indexes at once without
// waiting, the others when the user saves.  True when the operation ran to
// its end.
bool Abrir(TUtilidad_Chequeo_Operacion Op);
// The same over the tables of Data (the start-up's, before the program's
// data module is the current one).
bool Abrir(TData& Data, TUtilidad_Chequeo_Operacion Op);

} // namespace Utilidad_Chequeo

class TUtilidad_Chequeo_Form : public TForm, public TUtilidad_Chequeo_Avisos {
    Q_OBJECT
public:
    explicit TUtilidad_Chequeo_Form(QWidget* parent = nullptr);
    ~TUtilidad_Chequeo_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;

    TUtilidad_Chequeo_Operacion Operacion() const { return FOperacion; }
    void SetOperacion(TUtilidad_Chequeo_Operacion Op) { FOperacion = Op; }
    // The tables worked on (nullptr: the program's data module).
    void SetData(TData* Data) { FData = Data; }
    bool Trabajando() const { return FTrabajando; }
    // The last run ended.
    bool Hecho() const { return FHecho; }
    // The run; True when it ended.  The tables are reopened either way; the
    // failure is reported.
    bool Ejecutar();
    void MuestraEstado();

    // The work's reports.
    void Tabla(int Indice, TMarca Marca) override;
    void Grupo(int Indice, TMarca Marca) override;
    void Procesa() override;
    // Shown in a list once the run ended.
    void Reparado(const QStringList& Cambios) override;
    void Descuadres(const QStringList& Documentos) override;

    QLabel* LabTitulo = nullptr;
    QList<QLabel*> LabTablas;
    QList<QLabel*> MarcaTablas;
    QGroupBox* PanelRecalculo = nullptr;
    QList<QLabel*> LabGrupos;
    QList<QLabel*> MarcaGrupos;
    QLabel* LabPorcentaje1Ctrl = nullptr;   // objectName "LabPorcentaje1"
    QLabel* LabPorcentaje2Ctrl = nullptr;   // objectName "LabPorcentaje2"
    QProgressBar* Porcentaje1Ctrl = nullptr;   // objectName "Porcentaje1"
    QProgressBar* Porcentaje2Ctrl = nullptr;   // objectName "Porcentaje2"
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

private:
    class TBarra;
    class TEtiqueta;
    void pinta(QLabel* Etiqueta, QLabel* Marca, Utilidad_Chequeo::TEstadoFila Estado);
    void limpia();

    TUtilidad_Chequeo_Operacion FOperacion = uco_Unknow;
    bool FTrabajando = false;
    bool FHecho = false;
    TData* FData = nullptr;
    QStringList FReparado;
    QStringList FDescuadres;
    std::unique_ptr<Progress> FBarra1, FBarra2, FEtiqueta1, FEtiqueta2;
};

} // namespace talvex
