#pragma once
// A document's bar-cutting optimisation: the profile cuts of its lines are
// collected in pending groups (one per profile, finish and sub-finish), then
// every group is cut from stock bars; the bars keep their cuts, waste and cost.
// Stored in the header field OPTIMIZCOR as XML; an older binary form is read.
#include "foundation/enums/Enums_Profiles.h"

#include <QString>
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class QImage;

namespace db {
class TField;
}

namespace talvex {

class TEstructura;
class TFileBinary;
class TFileXml;
class TDatos_MaterialesExtra;

class TDatos_CondicionesProveedores;

struct TDatos_Optimizacion_Corte {
    int Medida = 0;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow;
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
    QString LineaOrigen; // "#" in front: a chunk of a piece longer than a bar
    QString ReferenciaOrigen;
    int Cantidad = 0;

    bool operator==(const TDatos_Optimizacion_Corte&) const = default;
    // The same piece (everything but the count): such cuts are one entry.
    bool MismaPieza(const TDatos_Optimizacion_Corte& o) const
    {
        return Medida == o.Medida && CorteI == o.CorteI && CorteD == o.CorteD && LineaOrigen == o.LineaOrigen &&
               ReferenciaOrigen == o.ReferenciaOrigen;
    }
};
using TDatos_Optimizacion_TmpCorte = TDatos_Optimizacion_Corte;

// One bar, or Unidades identical bars.
// Medida = MedidaSob + MedidaLibre + sum(cut Medida * Cantidad).
struct TDatos_Optimizacion_Barra {
    QString Perfil, Acabado, SubAcabado;
    int Medida = 0;
    int MedidaSob = 0;     // both end trims plus the kerfs charged
    int MedidaLibre = 0;   // free remainder after the last cut
    int MedidaDescCab = 0; // end trim taken off each end
    int MedidaDescCor = 0; // kerf
    int Unidades = 0;
    QString Proveedor;
    double ProvCoste = 0, ProvDto1 = 0, ProvDto2 = 0;
    std::vector<TDatos_Optimizacion_Corte> Cortes;
};
using PDatos_Optimizacion_Barra = TDatos_Optimizacion_Barra*;
using PDatos_Optimizacion_Corte = TDatos_Optimizacion_Corte*;

// A pending group; Cortes[i].Cantidad counts the pieces still to place.
struct TDatos_Optimizacion_TmpPerfil {
    QString Perfil, Acabado, Subacabado, Proveedor;
    double ProvCoste = 0, ProvDto1 = 0, ProvDto2 = 0;
    int MedBarra = 0, MedDescCab = 0, MedDescCor = 0;
    std::vector<TDatos_Optimizacion_TmpCorte> Cortes;
};

class TDatos_Optimizacion {
public:
    // The longest a bar or a piece can be, in mm (the width of the length
    // fields): a stored length beyond it is refused, and a drawing never
    // takes more.
    static constexpr int kMedidaMaxima = 99999;

    TDatos_Optimizacion();

    void Clear();

    int Barras_Count() const { return int(FBarras.size()); }
    int Cortes_Count(int B) const;
    PDatos_Optimizacion_Barra Barras_Get(int B);
    const TDatos_Optimizacion_Barra* Barras_Get(int B) const;
    PDatos_Optimizacion_Corte Cortes_Get(int B, int C);
    const TDatos_Optimizacion_Corte* Cortes_Get(int B, int C) const;
    const std::vector<TDatos_Optimizacion_Barra>& Barras() const { return FBarras; }
    const std::vector<TDatos_Optimizacion_TmpPerfil>& TmpPerfiles() const { return FTmpPerfiles; }

    int Nivel() const { return FNivel; }
    void SetNivel(int Value) { FNivel = Value; }
    bool CalcOk() const { return FCalcOk; }
    // False clears the whole optimisation first.
    void SetCalcOk(bool Value);
    // Sums of every bar's length, in mm: beyond the range of int.
    qint64 TotMedida() const { return FTotMedida; }
    qint64 TotMedidaDpt() const { return FTotMedidaDpt; }
    double TotCoste() const { return FTotCoste; }
    double TotCosteDpt() const { return FTotCosteDpt; }

    // The profile cut list of a structure whose costing is valid, Veces times.
    void AddItemsFrom_Estructura(const TEstructura* Estructura, int Veces, int MedidaDef,
                                 const TDatos_CondicionesProveedores* Condiciones,
                                 const QString& LineaOrigen, const QString& ReferenciaOrigen);
    // The profile items of calculated extra materials, Veces times; their
    // length (metres) is taken to whole millimetres, both ends cut square.
    void AddItemsFrom_MaterialesExtra(const TDatos_MaterialesExtra* Materiales, int Veces, int MedidaDef,
                                      const TDatos_CondicionesProveedores* Condiciones, const QString& LineaOrigen,
                                      const QString& ReferenciaOrigen);
    // Adds Cantidad pieces of one cut (times Veces) to its pending group,
    // splitting a piece longer than the usable bar into chunks.
    void AddTmpCorte(int Veces, int MedidaDef, const TDatos_CondicionesProveedores* Condiciones,
                     const QString& LineaOrigen, const QString& ReferenciaOrigen, const QString& Perfil,
                     const QString& Acabado, const QString& Subacabado, const QString& Proveedor, int Medida,
                     int Cantidad, Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD,
                     double ProvCoste, double ProvDto1, double ProvDto2);

    // Turns every pending group into bars. A level outside 0..9 is the silent
    // abort with nothing changed; any failure clears the optimisation and
    // reaches the caller. The groups are optimised on worker threads (see
    // Hilos) while the calling thread keeps the progress window alive; the
    // result is the sequential one. A group of more than 200 distinct
    // lengths, beyond the optimiser, is cut by the baseline without limits
    // and named in Avisos (at levels above 0); the other groups keep the level.
    void Calc();
    // The warnings of the last Calc, for the document's warning list.
    const QStringList& Avisos() const { return FAvisos; }

    // Reads OPTIMIZCOR: anything unreadable leaves the optimisation empty.
    void LoadFrom_BlobField(db::TField* Field);
    // Writes the XML form; false (the field as it was) when nothing was stored.
    bool SaveTo_BlobField(db::TField* Field) const;
    // The same on a byte buffer (the blob's content).
    void LoadFrom_Bytes(const QByteArray& Bytes);
    QByteArray SaveTo_Bytes() const;

    // Draws bar Barra on a monochrome bitmap, one pixel per 3 mm.
    void DisplayBarraToBitmap(int Barra, QImage& Bitmap) const;

    // References of documents stored without them: entries are "NNNN" + reference.
    void OldReconstruyeLineaRef(const QStringList& LineasYReferencias);

    // Level 9 always fails: wherever a level is stored, a 9 is taken as 8 so
    // that no document becomes impossible to calculate.
    static int NivelUsable(int Nivel) { return Nivel == 9 ? 8 : Nivel; }
    // The configured default level (the program configuration sets it at
    // start-up); outside 0..9 it is 0.
    static int NivelDefecto();
    static void SetNivelDefecto(int Nivel);
    // Threads used by Calc: 0 (default) as many as the machine has, 1 sequential.
    static int Hilos();
    static void SetHilos(int Hilos);

private:
    void AddBarra(const TDatos_Optimizacion_Barra& Barra);
    // False (the optimisation cleared) when the blob is refused.
    bool LoadFrom_Binario(TFileBinary& Blob);
    void LoadFrom_Xml(TFileBinary& Blob);
    void EscribeXml(TFileXml& Xml) const;
    void OldLoadFrom_Binary(TFileBinary& Blob);

    std::vector<TDatos_Optimizacion_Barra> FBarras;
    std::vector<TDatos_Optimizacion_TmpPerfil> FTmpPerfiles;
    int FNivel = 0;
    bool FCalcOk = false;
    qint64 FTotMedida = 0;
    qint64 FTotMedidaDpt = 0;
    double FTotCoste = 0;
    double FTotCosteDpt = 0;
    QStringList FAvisos;
};

} // namespace talvex
