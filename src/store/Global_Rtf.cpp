// Plain text of RTF texts: a small reader of the RTF syntax that keeps the
// document's characters and paragraph ends and skips every destination that is
// not body text (font and colour tables, pictures, objects, field
// instructions, "\*" groups). Input size and group depth are bounded.
#include "store/Global_Direcciones.h"
#include "store/StoreText.h"

#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QList>

namespace talvex::Global {

namespace {

// Counted in characters of the QString, after trimming.
constexpr qsizetype kMaxRtf = 16 * 1024 * 1024;
// The base entry of the stack counts too, so 511 nested groups are read and the 512th makes lee
// fail.
constexpr int kMaxProfundidad = 512;

using store_text::kCrLf;

bool esLetra(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool esDestinoOmitido(const QString& palabra)
{
    static const QStringList kDestinos = {
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),      QStringLiteral("object"),
        QStringLiteral("fldinst"),   QStringLiteral("header"),    QStringLiteral("footer"),
        QStringLiteral("headerl"),   QStringLiteral("headerr"),   QStringLiteral("headerf"),
        QStringLiteral("footerl"),   QStringLiteral("footerr"),   QStringLiteral("footerf"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("themedata"), QStringLiteral("colorschememapping"),
        QStringLiteral("datastore"), QStringLiteral("latentstyles"), QStringLiteral("xmlnstbl"),
        QStringLiteral("filetbl"),   QStringLiteral("revtbl"),    QStringLiteral("footnote"),
        QStringLiteral("annotation"), QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"),
        QStringLiteral("nonshppict"), QStringLiteral("shppict"),  QStringLiteral("objdata"),
    };
    return kDestinos.contains(palabra);
}

// State that RTF scopes to a group. A nested group starts with a copy of its parent's, and the
// closing brace drops the copy, so what was set inside never leaks out.
struct Grupo {
    bool omitir = false;
    int uc = 1; // characters that follow a \u as its substitute
};

// One-pass reader: lee walks the text once and leaves the result in resultado. It keeps only a
// reference to the text, which must outlive it and stay unchanged meanwhile. Position and result
// are not reset, so each text needs its own object.
class LectorRtf {
public:
    // OchoBits: the text goes to an 8-bit (Windows-1252) field; a \u whose
    // character it cannot hold gives the substitute that follows it instead.
    LectorRtf(const QString& t, bool OchoBits) : texto(t), ochoBits(OchoBits) {}

    // False when the text is damaged (unbalanced groups, too deep).
    bool lee()
    {
        // The first entry stands for the level outside the braces. "{\rtf1 a}" grows the stack to
        // 2 and returns it to 1, which is what the final test accepts; a missing closing brace
        // leaves 2 and fails.
        QList<Grupo> pila{Grupo{}};
        int saltar = 0; // substitute characters still to skip after \u
        while (i < texto.size()) {
            const QChar c = texto[i];
            if (c == u'{') {
                ++i;
                if (pila.size() >= kMaxProfundidad)
                    return false;
                pila.append(pila.last());
                saltar = 0;
            } else if (c == u'}') {
                ++i;
                pila.removeLast();
                // One closing brace too many has removed the base entry. That is tolerated only
                // when nothing but blanks follows; it also keeps pila.last() from being called on
                // an empty stack.
                if (pila.isEmpty())
                    return i >= texto.size() || General::Str_IsBlank(texto.mid(i));
                saltar = 0;
            } else if (c == u'\\') {
                ++i;
                if (i >= texto.size())
                    return false;
                const QChar d = texto[i];
                if (esLetra(d)) {
                    QString palabra;
                    while (i < texto.size() && esLetra(texto[i]) && palabra.size() < 32)
                        palabra += texto[i++];
                    bool tieneParam = false;
                    long long param = 0;
                    const bool negativo = i < texto.size() && texto[i] == u'-';
                    if (negativo)
                        ++i;
                    int cifras = 0;
                    while (i < texto.size() && texto[i].isDigit() && cifras < 10) {
                        param = param * 10 + (texto[i++].unicode() - u'0');
                        tieneParam = true;
                        ++cifras;
                    }
                    if (negativo)
                        param = -param;
                    // One blank after a control word is its delimiter and not text: "\tab  x" with
                    // two blanks gives a tab, one blank and "x".
                    if (i < texto.size() && texto[i] == u' ')
                        ++i;
                    palabraDeControl(pila.last(), palabra, tieneParam, int(param), saltar);
                } else if (d == u'\'') {
                    ++i;
                    // Two hexadecimal digits name one Windows-1252 byte: "\'e9" gives "é". The
                    // pair counts as a single character when a substitute is being skipped. If the
                    // digits are not valid, both characters are passed over and nothing is added.
                    const QString hex = texto.mid(i, 2);
                    i += 2;
                    bool ok = false;
                    const uint byte = hex.toUInt(&ok, 16);
                    if (ok && !pila.last().omitir)
                        caracter(Cp1252::toUnicode(static_cast<unsigned char>(byte)), saltar);
                } else {
                    ++i;
                    // "\*" marks the whole current group as skipped, up to its closing brace. The
                    // symbols after this test are text, so they are ignored in a skipped group.
                    if (d == u'*')
                        pila.last().omitir = true;
                    else if (pila.last().omitir)
                        continue;
                    else if (d == u'\\' || d == u'{' || d == u'}')
                        caracter(d, saltar);
                    else if (d == u'~')
                        caracter(QChar(0x00A0), saltar);
                    else if (d == u'_')
                        caracter(u'-', saltar);
                    else if (d == u'\r' || d == u'\n')
                        resultado += kCrLf;
                }
            } else {
                ++i;
                // Bare line ends only wrap the RTF source; paragraph ends come from \par and its
                // like, or from a backslash before the line end.
                if (c == u'\r' || c == u'\n' || pila.last().omitir)
                    continue;
                caracter(c, saltar);
            }
        }
        return pila.size() == 1 || pila.isEmpty();
    }

    QString resultado;

private:
    void caracter(QChar c, int& saltar)
    {
        if (saltar > 0) {
            --saltar;
            return;
        }
        resultado += c;
    }

    void palabraDeControl(Grupo& g, const QString& w, bool tieneParam, int param, int& saltar)
    {
        // Tested before the omitir check and before the other words, since a destination word
        // decides the fate of the rest of its group.
        if (esDestinoOmitido(w)) {
            g.omitir = true;
            return;
        }
        if (w == QLatin1String("uc") && tieneParam) {
            g.uc = qBound(0, param, 16);
            return;
        }
        if (g.omitir)
            return;
        if (w == QLatin1String("u") && tieneParam) {
            // RTF writes the parameter as a signed 16-bit number, so codes above 32767 arrive
            // negative: -3913 stands for 61623.
            const int code = param < 0 ? param + 65536 : param;
            saltar = 0;
            if (code > 0 && code < 65536) {
                const QChar ch{char16_t(code)};
                if (ochoBits && Cp1252::fromUnicode(ch) < 0)
                    return; // the substitute stands for it
                resultado += ch;
            }
            saltar = g.uc;
            return;
        }
        // A control word ends the run of substitutes, so characters after it are text again even
        // if fewer than uc were skipped.
        saltar = 0;
        if (w == QLatin1String("par") || w == QLatin1String("line") || w == QLatin1String("sect"))
            resultado += kCrLf;
        else if (w == QLatin1String("tab"))
            resultado += u'\t';
        else if (w == QLatin1String("emdash"))
            resultado += QChar(0x2014);
        else if (w == QLatin1String("endash"))
            resultado += QChar(0x2013);
        else if (w == QLatin1String("bullet"))
            resultado += QChar(0x2022);
        else if (w == QLatin1String("lquote"))
            resultado += QChar(0x2018);
        else if (w == QLatin1String("rquote"))
            resultado += QChar(0x2019);
        else if (w == QLatin1String("ldblquote"))
            resultado += QChar(0x201C);
        else if (w == QLatin1String("rdblquote"))
            resultado += QChar(0x201D);
    }

    const QString& texto;
    const bool ochoBits;
    qsizetype i = 0;
};

// Text that does not open as RTF 1 comes back merely trimmed, so plain notes can be passed too.
// Oversized or damaged RTF gives an empty result, never a partial one.
void rtfATexto(const QString& Texto, QString& Resultado, bool OchoBits)
{
    Resultado = General::Str_Trim(Texto);
    if (!Resultado.startsWith(QLatin1String("{\\rtf1\\")))
        return;
    if (Resultado.size() > kMaxRtf) {
        Resultado.clear();
        return;
    }
    // The reader refers to Resultado itself, which is therefore overwritten only after lee has
    // finished.
    LectorRtf lector(Resultado, OchoBits);
    const bool ok = lector.lee();
    Resultado = ok ? General::Str_Trim(lector.resultado) : QString();
}

} // namespace

// Keeps characters beyond Windows-1252, for callers whose target is not an 8-bit field.
void RtfATexto(const QString& Texto, QString& Resultado)
{
    rtfATexto(Texto, Resultado, false);
}

// The kind of TablaDes decides the conversion: a TApolloTable gets substitutes for characters it
// cannot store, other datasets get the Unicode ones. A blank result, which damaged RTF also gives,
// clears the target field instead of leaving its old content. Posting the record is left to the
// caller.
void CampoRtfATexto(const db::TDataSet* TablaOri, const db::TDataSet* TablaDes, const QString& CampoOri,
                    const QString& CampoDes)
{
    // A table's fields are 8-bit.
    QString texto;
    rtfATexto(TablaOri->FieldByName(CampoOri)->AsString(), texto, dynamic_cast<const db::TApolloTable*>(TablaDes));
    db::TField* destino = TablaDes->FieldByName(CampoDes);
    if (General::Str_IsBlank(texto))
        destino->Clear();
    else
        destino->SetAsString(texto);
}

} // namespace talvex::Global
