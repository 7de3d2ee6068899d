#pragma once
// Helpers of the catalogue tests: a one-record dataset with a byte blob (and
// a memo, which is not a byte blob), and seeded byte mutations for the
// bounded fuzz passes over the readers.
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QByteArray>

#include <random>

namespace catalogotest {

class BlobRecord {
public:
    BlobRecord()
    {
        T.FieldDefs().Add("CODIGO", db::ftString, 13);
        T.FieldDefs().Add("DATOS", db::ftBlob);
        T.FieldDefs().Add("NOTAS", db::ftMemo);
        T.CreateDataSet();
        T.Append();
        T.Post();
    }
    db::TField* Blob() { return T.FieldByName("DATOS"); }
    db::TField* Memo() { return T.FieldByName("NOTAS"); }
    QByteArray Bytes() { return Blob()->AsBytes(); }
    void Pon(const QByteArray& bytes)
    {
        T.Edit();
        if (bytes.isEmpty())
            Blob()->Clear();
        else
            Blob()->SetAsBytes(bytes);
        T.Post();
    }
    // Runs a writer with the record in edit state and posts.
    template <class F> bool Guarda(F&& escribe)
    {
        T.Edit();
        const bool ok = escribe(Blob());
        T.Post();
        return ok;
    }
    db::TClientDataSet T{"Blobs"};
};

// Seeded rounds; TALVEX_FUZZ_SCALE=n multiplies them for a longer run by hand.
inline int Rondas(int base)
{
    return base * std::max(1, qEnvironmentVariableIntValue("TALVEX_FUZZ_SCALE"));
}

// A few bytes changed, a cut or a run repeated.
inline QByteArray Muta(std::mt19937& rng, QByteArray b)
{
    if (b.isEmpty())
        return b;
    std::uniform_int_distribution<int> pos(0, int(b.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> modo(0, 3);
    switch (modo(rng)) {
    case 0:
        b.truncate(pos(rng));
        break;
    case 1: {
        const int p = pos(rng);
        b.insert(p, b.mid(p, 16));
        break;
    }
    default:
        for (int i = 0; i < 3; ++i)
            b[pos(rng)] = char(byte(rng));
        break;
    }
    return b;
}

} // namespace catalogotest
