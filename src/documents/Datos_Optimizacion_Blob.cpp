// Stored forms of a document's optimisation: the XML document written now
// and the binary record of older documents (versions 1 to 5).
#include "documents/Datos_Optimizacion.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Abort.h"

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

// Loading starts in LoadFrom_BlobField or LoadFrom_Bytes, which clear the object and hand the
// buffer to LoadFrom_Binario; that one picks the XML or the binary reader from the header and
// turns any exception into an empty optimisation. Saving has a single path, EscribeXml, so a
// document read from the binary form is stored as XML the next time. The opt... helpers abort on
// values that cannot belong to a valid record, and the readers rely on that instead of returning
// errors. The name and version here go to both the XML writer and the XML reader, so they must
// stay in step.
const QString kOptNombreDocumento = QStringLiteral("TalvexOptimización");
// Version of the XML form only; the binary record carries its own number, checked in
// OldLoadFrom_Binary.
constexpr int kOptVersion = 1;
constexpr char kOptFirma[] = "TALVEXOpt";
constexpr qint32 kOptMaxLenStr = 4096;

// A length outside 0..kMedidaMaxima (or a count below 0) is a damaged record.
int optMedidaLeida(int medida)
{
    General::AbortIf(medida < 0 || medida > TDatos_Optimizacion::kMedidaMaxima);
    return medida;
}

// A level outside 0..9 is a damaged record.
int optNivelLeido(int nivel)
{
    General::AbortIf(nivel < 0 || nivel > 9);
    // A stored 9 passes the range check and comes back as 8, while a 10 is refused.
    return TDatos_Optimizacion::NivelUsable(nivel);
}

// A bar of length L holds at most L / (its shortest cut) pieces: a greater
// count is a damaged record (every list of the bar's cuts repeats each cut
// as many times as its count).
void optCortesCaben(const TDatos_Optimizacion_Barra& b)
{
    // 64 bits, because the counts come from the record and their sum could exceed an int.
    qint64 piezas = 0;
    int menor = 0;
    for (const TDatos_Optimizacion_Corte& c : b.Cortes) {
        // Entries without pieces take no room, so their length must not lower the shortest cut
        // either.
        if (c.Cantidad <= 0)
            continue;
        piezas += c.Cantidad;
        menor = menor == 0 ? c.Medida : std::min(menor, c.Medida);
    }
    // With a 6000 bar holding 2 cuts of 1500 and 3 of 900, there are 5 pieces and the limit is
    // 6000 / 900 = 6, so it passes; 7 pieces would abort. The max with 1 avoids dividing by zero
    // when there are no cuts or the shortest has length 0. This is only an upper bound: it does
    // not check that the lengths add up to the bar.
    General::AbortIf(piezas > b.Medida / std::max(menor, 1));
}

// A total length: a whole number of millimetres from 0 to 2^53 (every one
// exact in a double).
qint64 optTotalLeido(double total)
{
    // The condition is written as a negated "is valid" so that a NaN, for which every comparison
    // is false, is refused too. 1250.5 fails the floor test. The upper limit also keeps the
    // conversion to qint64 in range.
    General::AbortIf(!(total >= 0 && total <= 9007199254740992.0 && total == std::floor(total)));
    return qint64(total);
}

// Normalises the chunk mark of a binary record: "#  12 " becomes "#12". An origin without the mark
// is returned untouched, spaces included.
QString optOrigenLeido(const QString& origen)
{
    return origen.startsWith(u'#') ? QStringLiteral("#") + origen.mid(1).trimmed() : origen;
}

} // namespace

void TDatos_Optimizacion::LoadFrom_BlobField(db::TField* Field)
{
    // Cleared before anything is read, so a field that gives no content leaves an empty
    // optimisation and not the previous document's.
    Clear();
    TFileBinary blob;
    blob.SetCharFormat(fcf_Ansi8);
    blob.SetMaxLenStr(kOptMaxLenStr);
    // The warning is given only when content was loaded and then refused; when CargaBinario
    // answers false nothing is reported here.
    if (CatalogoBlobs::CargaBinario(Field, blob) && !LoadFrom_Binario(blob))
        CatalogoBlobs::AvisaIlegible(Field);
}

// Same reader settings as LoadFrom_BlobField, but a refused buffer is silent: the caller just
// finds the optimisation empty.
void TDatos_Optimizacion::LoadFrom_Bytes(const QByteArray& Bytes)
{
    Clear();
    TFileBinary blob;
    blob.SetCharFormat(fcf_Ansi8);
    blob.SetMaxLenStr(kOptMaxLenStr);
    blob.LoadFrom_Bytes(Bytes, 0);
    LoadFrom_Binario(blob);
}

bool TDatos_Optimizacion::LoadFrom_Binario(TFileBinary& Blob)
{
    try {
        // The header is only peeked at, so the chosen reader still starts at the beginning; the
        // binary one reads the signature again itself.
        switch (Blob.PeekHeader(kOptFirma)) {
        case TFileBinary::hk_Xml: LoadFrom_Xml(Blob); break;
        case TFileBinary::hk_Binary: OldLoadFrom_Binary(Blob); break;
        default: General::AbortSilent();
        }
        return true;
    } catch (...) {
        // The binary reader fills the members as it goes, so a failure halfway leaves some bars
        // and totals behind; this removes them. Catching everything also covers the aborts raised
        // by the helpers.
        Clear();
        return false;
    }
}

// Everything is parsed into locals and the members are assigned at the end, so an abort midway
// changes nothing. The totals and the level are read and checked even when Ok is false; only the
// bars are skipped then.
void TDatos_Optimizacion::LoadFrom_Xml(TFileBinary& Blob)
{
    TFileXml xml;
    xml.SetFullnameSeparator(u'/');
    xml.LoadFrom_FileBinary(&Blob);
    TFileXml_Key* raiz = CatalogoBlobs::Documento_Raiz(xml, kOptNombreDocumento, kOptVersion);
    TFileXml_Key* cab = xml.GetKey_Abort(raiz, QStringLiteral("Cabecera"));
    const int barras = cab->GetAttribute_Abort_Integer(QStringLiteral("BarrasCount"));
    const bool ok = cab->GetAttribute_Abort_Boolean(QStringLiteral("Ok"));
    const qint64 totMedida = optTotalLeido(cab->GetAttribute_Abort_Double(QStringLiteral("TotMedida")));
    const qint64 totMedidaDpt = optTotalLeido(cab->GetAttribute_Abort_Double(QStringLiteral("TotMedidaDpt")));
    const double totCoste = CatalogoBlobs::Real(cab->GetAttribute_Abort_Double(QStringLiteral("TotCoste")));
    const double totCosteDpt = CatalogoBlobs::Real(cab->GetAttribute_Abort_Double(QStringLiteral("TotCosteDpt")));
    const int nivel = optNivelLeido(cab->GetAttribute_Abort_Integer(QStringLiteral("Nivel")));
    std::vector<TDatos_Optimizacion_Barra> lista;
    if (ok) {
        General::AbortIf(barras < 0);
        const CatalogoBlobs::Documento_Elementos elementos(raiz);
        for (int i = 0; i < barras; ++i) {
            // Bars are looked up by name and index, Barra0, Barra1 and so on, as EscribeXml
            // numbers them; the cuts inside each bar follow the same scheme.
            const TFileXml_Key* k = elementos.Get_Abort(QStringLiteral("Barra"), i);
            TDatos_Optimizacion_Barra b;
            b.Perfil = k->GetAttribute_Abort_String(QStringLiteral("Perfil"));
            b.Acabado = k->GetAttribute_Abort_String(QStringLiteral("Acabado"));
            b.SubAcabado = k->GetAttribute_Abort_String(QStringLiteral("SubAcabado"));
            b.Medida = optMedidaLeida(k->GetAttribute_Abort_Integer(QStringLiteral("Medida")));
            b.MedidaSob = optMedidaLeida(k->GetAttribute_Abort_Integer(QStringLiteral("MedidaSob")));
            b.MedidaLibre = optMedidaLeida(k->GetAttribute_Abort_Integer(QStringLiteral("MedidaLibre")));
            b.MedidaDescCab = optMedidaLeida(k->GetAttribute_Abort_Integer(QStringLiteral("MedidaDescCab")));
            b.MedidaDescCor = optMedidaLeida(k->GetAttribute_Abort_Integer(QStringLiteral("MedidaDescCor")));
            b.Unidades = k->GetAttribute_Abort_Integer(QStringLiteral("Unidades"));
            General::AbortIf(b.Unidades < 0);
            b.Proveedor = k->GetAttribute_Abort_String(QStringLiteral("Proveedor"));
            b.ProvCoste = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("ProvCoste")));
            b.ProvDto1 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("ProvDto1")));
            b.ProvDto2 = CatalogoBlobs::Real(k->GetAttribute_Abort_Double(QStringLiteral("ProvDto2")));
            const int cortes = k->GetAttribute_Abort_Integer(QStringLiteral("CortesCount"));
            General::AbortIf(cortes < 0);
            const CatalogoBlobs::Documento_Elementos subs(k);
            for (int j = 0; j < cortes; ++j) {
                const TFileXml_Key* kc = subs.Get_Abort(QStringLiteral("Corte"), j);
                TDatos_Optimizacion_Corte c;
                c.Medida = optMedidaLeida(kc->GetAttribute_Abort_Integer(QStringLiteral("Medida")));
                c.CorteI = Datos::DatosPerfil_Corte_DeInteger(kc->GetAttribute_Abort_Integer(QStringLiteral("CorteI")));
                c.CorteD = Datos::DatosPerfil_Corte_DeInteger(kc->GetAttribute_Abort_Integer(QStringLiteral("CorteD")));
                c.LineaOrigen = kc->GetAttribute_Abort_String(QStringLiteral("LineaOrigen"));
                c.Cantidad = kc->GetAttribute_Abort_Integer(QStringLiteral("Cantidad"));
                General::AbortIf(c.Cantidad < 0);
                b.Cortes.push_back(std::move(c));
            }
            // Needs all the cuts of the bar, so it can only run after the inner loop.
            optCortesCaben(b);
            lista.push_back(std::move(b));
        }
    }
    FBarras = std::move(lista);
    FCalcOk = ok;
    FTotMedida = totMedida;
    FTotMedidaDpt = totMedidaDpt;
    FTotCoste = totCoste;
    FTotCosteDpt = totCosteDpt;
    FNivel = nivel;
}

// The fields have no names, only positions: a value that a version stored and is no longer used
// must still be read and dropped, or everything after it would be misread. Writes straight into
// the members and leaves the clean-up after a failure to LoadFrom_Binario.
void TDatos_Optimizacion::OldLoadFrom_Binary(TFileBinary& Blob)
{
    char firma[9];
    Blob.Read_Buffer(firma, 9);
    // The buffer has no terminating zero, so both sides are compared with an explicit length of 9.
    General::AbortIf(QByteArray(firma, 9) != QByteArray(kOptFirma, 9));
    const int version = Blob.Read_Shortint();
    General::AbortIf(version < 1 || version > 5);
    const bool ok = Blob.Read_Boolean();
    FCalcOk = ok;
    // A record marked as not calculated is read no further and counts as a successful load, with
    // totals, level and bars as Clear left them.
    if (!ok)
        return;
    // Counts are not trusted for allocation: each bar and cut is read before it is kept.
    const qint32 barras = Blob.Read_Longint();
    FTotMedida = Blob.Read_Longint();
    FTotMedidaDpt = Blob.Read_Longint();
    FTotCoste = CatalogoBlobs::LeeReal(Blob);
    FTotCosteDpt = CatalogoBlobs::LeeReal(Blob);
    General::AbortIf(barras < 0 || FTotMedida < 0 || FTotMedidaDpt < 0 || FTotCoste < 0 || FTotCosteDpt < 0);
    // The level exists in the record from version 4 on; earlier ones get 0.
    FNivel = version >= 4 ? optNivelLeido(Blob.Read_Smallint()) : 0;
    for (qint32 i = 0; i < barras; ++i) {
        TDatos_Optimizacion_Barra b;
        const int cortes = Blob.Read_Smallint();
        General::AbortIf(cortes < 0);
        if (version <= 2)
            Blob.Read_String();
        b.Perfil = Blob.Read_String();
        b.Acabado = Blob.Read_String();
        b.SubAcabado = Blob.Read_String();
        b.Medida = Blob.Read_Smallint();
        b.MedidaSob = Blob.Read_Smallint();
        b.MedidaLibre = Blob.Read_Smallint();
        b.MedidaDescCab = Blob.Read_Smallint();
        b.MedidaDescCor = Blob.Read_Smallint();
        General::AbortIf(b.Medida < 0 || b.MedidaSob < 0 || b.MedidaLibre < 0 || b.MedidaDescCab < 0 ||
                         b.MedidaDescCor < 0);
        if (version <= 4)
            Blob.Read_Double();
        b.Unidades = Blob.Read_Smallint();
        General::AbortIf(b.Unidades < 0);
        b.Proveedor = Blob.Read_String();
        b.ProvCoste = CatalogoBlobs::LeeReal(Blob);
        b.ProvDto1 = CatalogoBlobs::LeeReal(Blob);
        b.ProvDto2 = CatalogoBlobs::LeeReal(Blob);
        for (int j = 0; j < cortes; ++j) {
            TDatos_Optimizacion_Corte c;
            c.Medida = Blob.Read_Smallint();
            General::AbortIf(c.Medida < 0);
            c.CorteI = Datos::DatosPerfil_Corte_DeInteger(Blob.Read_Shortint());
            c.CorteD = Datos::DatosPerfil_Corte_DeInteger(Blob.Read_Shortint());
            if (version == 1)
                Blob.Read_String();
            c.LineaOrigen = optOrigenLeido(Blob.Read_String());
            // The count exists from version 4 on; before that each entry stands for one piece.
            c.Cantidad = version >= 4 ? Blob.Read_Smallint() : 1;
            General::AbortIf(c.Cantidad < 0);
            if (version <= 3) {
                // Older records list every piece: equal cuts become one.
                auto it = std::find_if(b.Cortes.begin(), b.Cortes.end(),
                                       [&](const TDatos_Optimizacion_Corte& o) { return o.MismaPieza(c); });
                // The merged entry keeps the place of the first equal cut: pieces A, B, A become A
                // with count 2, then B. ReferenciaOrigen is not filled in here, so it is empty on
                // both sides and does not affect the comparison.
                if (it != b.Cortes.end()) {
                    it->Cantidad += c.Cantidad;
                    continue;
                }
            }
            b.Cortes.push_back(std::move(c));
        }
        optCortesCaben(b);
        FBarras.push_back(std::move(b));
    }
}

// Element and attribute names must match those LoadFrom_Xml asks for, since it requires each of
// them. BarrasCount is written whatever FCalcOk says, but the reader ignores it when Ok is false.
void TDatos_Optimizacion::EscribeXml(TFileXml& xml) const
{
    TFileXml_Key* raiz = CatalogoBlobs::Documento_Nuevo(xml, kOptNombreDocumento, kOptVersion);
    TFileXml_Key* cab = xml.AddKey(raiz, QStringLiteral("Cabecera"));
    cab->AddAttribute_Integer(QStringLiteral("BarrasCount"), Barras_Count());
    cab->AddAttribute_Boolean(QStringLiteral("Ok"), FCalcOk);
    // Whole millimetres, written as an integer is (the sums go beyond int).
    cab->AddAttribute_String(QStringLiteral("TotMedida"), QString::number(FTotMedida));
    cab->AddAttribute_String(QStringLiteral("TotMedidaDpt"), QString::number(FTotMedidaDpt));
    cab->AddAttribute_Double(QStringLiteral("TotCoste"), FTotCoste, -1);
    cab->AddAttribute_Double(QStringLiteral("TotCosteDpt"), FTotCosteDpt, -1);
    // Written as held in memory; a 9 would come back as 8, because the mapping is done on reading.
    cab->AddAttribute_Integer(QStringLiteral("Nivel"), FNivel);
    // Without a valid calculation only the header element is stored.
    if (FCalcOk) {
        for (int i = 0; i < Barras_Count(); ++i) {
            const TDatos_Optimizacion_Barra& b = FBarras[size_t(i)];
            TFileXml_Key* k = xml.AddKey(raiz, QStringLiteral("Barra") + QString::number(i));
            k->AddAttribute_String(QStringLiteral("Perfil"), b.Perfil);
            k->AddAttribute_String(QStringLiteral("Acabado"), b.Acabado);
            k->AddAttribute_String(QStringLiteral("SubAcabado"), b.SubAcabado);
            k->AddAttribute_Integer(QStringLiteral("Medida"), b.Medida);
            k->AddAttribute_Integer(QStringLiteral("MedidaSob"), b.MedidaSob);
            k->AddAttribute_Integer(QStringLiteral("MedidaLibre"), b.MedidaLibre);
            k->AddAttribute_Integer(QStringLiteral("MedidaDescCab"), b.MedidaDescCab);
            k->AddAttribute_Integer(QStringLiteral("MedidaDescCor"), b.MedidaDescCor);
            k->AddAttribute_Integer(QStringLiteral("Unidades"), b.Unidades);
            k->AddAttribute_String(QStringLiteral("Proveedor"), b.Proveedor);
            k->AddAttribute_Double(QStringLiteral("ProvCoste"), b.ProvCoste, -1);
            k->AddAttribute_Double(QStringLiteral("ProvDto1"), b.ProvDto1, -1);
            k->AddAttribute_Double(QStringLiteral("ProvDto2"), b.ProvDto2, -1);
            k->AddAttribute_Integer(QStringLiteral("CortesCount"), int(b.Cortes.size()));
            for (size_t j = 0; j < b.Cortes.size(); ++j) {
                const TDatos_Optimizacion_Corte& c = b.Cortes[j];
                TFileXml_Key* kc = xml.AddKey(k, QStringLiteral("Corte") + QString::number(j));
                kc->AddAttribute_Integer(QStringLiteral("Medida"), c.Medida);
                // The numeric value of the enum is what gets stored, so renumbering its members
                // would change the meaning of documents already saved.
                kc->AddAttribute_Integer(QStringLiteral("CorteI"), int(c.CorteI));
                kc->AddAttribute_Integer(QStringLiteral("CorteD"), int(c.CorteD));
                kc->AddAttribute_String(QStringLiteral("LineaOrigen"), c.LineaOrigen);
                kc->AddAttribute_Integer(QStringLiteral("Cantidad"), c.Cantidad);
            }
        }
    }
}

QByteArray TDatos_Optimizacion::SaveTo_Bytes() const
{
    TFileXml xml;
    EscribeXml(xml);
    QByteArray bytes;
    xml.SaveTo_Bytes(bytes);
    return bytes;
}

// Passes the same EscribeXml used by SaveTo_Bytes as a callback, so the field and the byte buffer
// get the same document; the result of GuardaXml goes back to the caller unchanged.
bool TDatos_Optimizacion::SaveTo_BlobField(db::TField* Field) const
{
    return CatalogoBlobs::GuardaXml(Field, [this](TFileXml& xml) { EscribeXml(xml); });
}

} // namespace talvex
