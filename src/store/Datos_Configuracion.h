#pragma once
// TDatos_Configuracion: the settings kept outside the configuration record's
// fields. The INI part (picture sizes, folders, structure palettes) lives in
// TALVEX.INI of the program folder; the field part (company option, colour and
// grey printout palettes) in the document "TalvexCfg" of the blob CONFIGURAC.
// The black-and-white printout palette is fixed.
// Colours are Windows colour values $00BBGGRR held in a qint32.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <array>
#include <memory>

namespace db {
class TField;
}

namespace talvex::Datos_Configuracion {

constexpr int kColoresEstructura = Datos::deco_Lineas + 1;
constexpr int kColoresImpreso = Datos::dicc_LineasAtenuColumnas + 1;
using TColoresEstructura = std::array<qint32, kColoresEstructura>;
using TColoresImpreso = std::array<qint32, kColoresImpreso>;

class TDatos_Configuracion {
public:
    TDatos_Configuracion();
    ~TDatos_Configuracion();

    void Clear();
    void Clear_IniPart();
    void Clear_FieldPart();

    // A missing file keeps the defaults; so does a key missing from the file
    // (an older INI must not give zero sizes or black palettes). Any error
    // sets the INI part back to its defaults.
    void LoadFrom_IniFile(const QString& FileName);
    // Errors are not raised: the reason (the file and the system's) is
    // returned, empty when the file was written.
    QString SaveTo_IniFile(const QString& FileName) const;
    // A missing or unreadable value keeps its default.
    void LoadFrom_BlobField(db::TField* Field);
    // The record must be in edit or insert state; errors are swallowed.
    void SaveTo_BlobField(db::TField* Field) const;
    // Everything but the black-and-white palette; a null Other clears.
    void CopyFrom(const TDatos_Configuracion* Other);

    int Previsual_Articulo_W = 0;
    int Previsual_Articulo_H = 0;
    int Previsual_Estructura_W = 0;
    int Previsual_Estructura_H = 0;
    int Conversion_Dwg_W = 0;
    int Conversion_Dwg_H = 0;
    bool PrintBmp = false;
    int PrintBmp_OfertaCliente_W = 0;
    int PrintBmp_OfertaCliente_H = 0;
    int PrintBmp_OfertaClienteRes_W = 0;
    int PrintBmp_OfertaClienteRes_H = 0;
    int PrintBmp_OfertaConstru_W = 0;
    int PrintBmp_OfertaConstru_H = 0;
    int PrintBmp_UsoInterno_W = 0;
    int PrintBmp_UsoInterno_H = 0;
    int PrintBmp_HojaTaller_W = 0;
    int PrintBmp_HojaTaller_H = 0;
    QString Folder_ImgLogos;
    QString Folder_ImgMateriales;
    QString Folder_DibPerfiles;
    QString Folder_ImgAccesorios;
    QString Folder_GestionKorva;
    bool Empresa_NifEnPresupYPedido = false;
    // HTTPS address of the version file the start-up checks ([Actualizaciones]
    // Url of TALVEX.INI); empty: no check.
    QString Actualizaciones_Url;

    // Out-of-range indices read 0 and write nothing.
    qint32 Colores_EstructuraImp_Get(int Index) const;
    void Colores_EstructuraImp_Set(int Index, qint32 Value);
    qint32 Colores_EstructuraPan_Get(int Index) const;
    void Colores_EstructuraPan_Set(int Index, qint32 Value);
    qint32 Colores_ImpresoColor_Get(int Index) const;
    void Colores_ImpresoColor_Set(int Index, qint32 Value);
    qint32 Colores_ImpresoGris_Get(int Index) const;
    void Colores_ImpresoGris_Set(int Index, qint32 Value);
    qint32 Colores_ImpresoBN_Get(int Index) const;
    void Colores_ImpresoBN_Set(int Index, qint32 Value);

private:
    TColoresEstructura FColores_EstructuraImp{};
    TColoresEstructura FColores_EstructuraPan{};
    TColoresImpreso FColores_ImpresoColor{};
    TColoresImpreso FColores_ImpresoGris{};
    TColoresImpreso FColores_ImpresoBN{};
};

// The program's configuration, created with its defaults at load.
extern std::unique_ptr<TDatos_Configuracion> Configuracion;

// The INI key of a structure colour role ("Fondo" … "RecojeVierte" … "Lineas");
// empty for deco_Unknow.
QString ClaveIniColorEstructura(int Index);
// The XML key of a printout colour role ("Fondo" … "LineasAtenuColumnas").
QString ClaveXmlColorImpreso(int Index);

} // namespace talvex::Datos_Configuracion
