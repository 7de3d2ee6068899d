#pragma once
// What a workstation sharing the data folder left half done, or holds.
//
// A workstation killed inside an operation on the journals (a copy, a
// conversion, a delete) leaves its writes in the tables until they are
// undone from its undo journal (GeneralTable_Undo.h): by the next writable
// open of each table, or by DeshazInterrumpidos. An operation that gives out
// a number, passes documents on or changes served quantities calls it
// first, so that it never takes a number a dead copy's lines still hold nor
// adds to a served quantity a dead operation half changed (the undo would
// then find the record changed after it and leave it wrong).
//
// A conversion holds its source documents for its whole length
// (TDocumentosRetenidos): the lock of each source header, as the browser's
// delete, the editor and the toggles take it, so that another workstation
// deletes, edits or passes on none of them meanwhile, and this one waits
// for theirs (the retry box "Registro bloqueado").
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <memory>
#include <vector>

namespace xbase {
class FileHandle;
}

namespace talvex::Documento {

// Undoes, on the header and line tables of the four journals, what the
// undo journals of workstations that are gone still hold. What cannot be
// undone (a record another workstation holds) goes to the program's
// reporter and stays for a later open. Nothing for a table not open or
// open exclusive.
void DeshazInterrumpidos();

// Documents of one journal held by this workstation until the object goes.
class TDocumentosRetenidos {
public:
    explicit TDocumentosRetenidos(Datos::TDatosDiario Diario);
    ~TDocumentosRetenidos();
    TDocumentosRetenidos(const TDocumentosRetenidos&) = delete;
    TDocumentosRetenidos& operator=(const TDocumentosRetenidos&) = delete;

    // Holds the document of header key Clave: its header's record lock,
    // taken through an open of the header table of its own and waited for
    // through the retry box "Registro bloqueado en "Pedidos"
    // ("2026/00002")" while another workstation holds it (Cancelar: the
    // silent abort). A document deleted meanwhile is refused naming it
    // (db::ERecordChanged). False when no header has the key. Held already
    // by this process (F7, then its conversion): nothing more is taken, and
    // it stays held until its first holder lets it go.
    bool Retiene(const QString& Clave);

    struct TRetenido;

private:
    Datos::TDatosDiario FDiario;
    std::vector<std::unique_ptr<TRetenido>> FRetenidos;
};

// A reader of a document's header and lines (a printout, a journal listing
// with lines, the editor's show mode): while it holds the document no
// workstation holds its header to change it (the editor from its opening to
// "Guardar", whose "Calcular" writes the lines before that; a conversion, a
// delete), so what it reads is the stored document whole, never a live
// session's lines under the stored header. The hold is a read lock on the
// header record's lock byte (the byte those take to write; readers share
// it), through an open of the header's data file of its own. Held elsewhere
// to be changed, it is waited for in silence for a second, then through the
// retry box "Registro bloqueado en "Presupuestos" ("2026/00001")" (Cancelar:
// the silent abort). Once held, what a workstation that died left is put
// back and the journal's twins are read again. A header this process holds
// itself (its editor, a conversion) is read as it is.
class TLecturaDocumento {
public:
    explicit TLecturaDocumento(Datos::TDatosDiario Diario);
    ~TLecturaDocumento();
    TLecturaDocumento(const TLecturaDocumento&) = delete;
    TLecturaDocumento& operator=(const TLecturaDocumento&) = delete;

    // Holds the document whose header is record Registro of the journal's
    // header table (Numero and Version name it in the retry box), letting go
    // of the one held before; the header and line twins are then read again
    // (their current records kept).
    void Toma(int Registro, const QString& Numero, int Version);
    // Lets the document go (also when the object goes).
    void Suelta() noexcept;

    // How long a header held elsewhere is waited for before the retry box
    // shows; returns the previous value (tests shorten it).
    static int SetEsperaCallada(int Milisegundos);

private:
    Datos::TDatosDiario FDiario;
    std::unique_ptr<xbase::FileHandle> FFichero;
    qint64 FByte = -1;
};

// While it lives, this process's hold of the header Clave of Diario (if it
// holds it) is let go, so that the header is changed through the journal's
// own table, which takes the record's lock itself; it is taken again when
// the object goes.
class TRetenidoSuelto {
public:
    TRetenidoSuelto(Datos::TDatosDiario Diario, const QString& Clave);
    ~TRetenidoSuelto();
    TRetenidoSuelto(const TRetenidoSuelto&) = delete;
    TRetenidoSuelto& operator=(const TRetenidoSuelto&) = delete;

private:
    TDocumentosRetenidos::TRetenido* FRetenido = nullptr;
};

} // namespace talvex::Documento
