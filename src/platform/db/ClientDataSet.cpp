/*
 * Keeps an in-memory table as a doubly linked chain of rows, each owning one packed block of
 * values, and shows it through FView, an ordered list of pointers to the rows with their sort
 * prefixes. The chain holds arrival order and outlives closing; FView is what the cursor FCur
 * indexes, and it is rebuilt when the index, range or master record changes, or adjusted in place
 * by a post or delete. A row is identified by its sequence number, which bookmarks carry as eight
 * bytes, so a position survives a rebuild. FCambios counts changes to rows, order or range, and
 * FTodas, the ordered list behind master-detail views, is reused while that count stands still.
 */
#include "platform/db/ClientDataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Field.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace db {

namespace {

// Writes the number high byte first, always eight bytes: 258 becomes six zero bytes, then 1, then
// 2. bytesSeq reverses it.
QByteArray seqBytes(quint64 seq)
{
    QByteArray b(8, '\0');
    for (int i = 7; i >= 0; --i, seq >>= 8)
        b[i] = char(seq & 0xFF);
    return b;
}

// A value that is not eight bytes long, an empty bookmark included, gives 0, which ViewIndexOf
// takes as no row.
quint64 bytesSeq(const QByteArray& b)
{
    if (b.size() != 8)
        return 0;
    quint64 seq = 0;
    for (char c : b)
        seq = (seq << 8) | quint8(c);
    return seq;
}

// Empty pieces are dropped and the rest trimmed, so " A ; ;B" gives A and B.
QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';')))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

} // namespace

// --- TFieldDefs -----------------------------------------------------------------

void TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("Definición de campo sin nombre"));
    for (const TFieldDef& d : FDefs)
        if (d.Name.compare(n, Qt::CaseInsensitive) == 0)
            throw talvex::EMessageAbort(QStringLiteral("Campo \"%1\" repetido").arg(n));
    if (type == ftUnknown)
        throw talvex::EMessageAbort(QStringLiteral("Tipo desconocido para el campo \"%1\"").arg(n));
    const bool sized = IsSizedFieldType(type);
    if (sized && size <= 0)
        throw talvex::EMessageAbort(QStringLiteral("El campo \"%1\" no tiene tamaño").arg(n));
    // An unsized type stores 0 whatever size was passed, so operator== does not see two equal
    // layouts as different over a size that has no effect.
    FDefs.push_back({n, type, sized ? size : 0, required});
}

// Order matters, the case of names does not, and Required is left out: InternalOpen uses this to
// decide whether the stored rows still fit, and a change of Required alone keeps them.
bool TFieldDefs::operator==(const TFieldDefs& other) const
{
    if (FDefs.size() != other.FDefs.size())
        return false;
    for (size_t i = 0; i < FDefs.size(); ++i) {
        const TFieldDef &a = FDefs[i], &b = other.FDefs[i];
        if (a.Name.compare(b.Name, Qt::CaseInsensitive) != 0 || a.DataType != b.DataType || a.Size != b.Size)
            return false;
    }
    return true;
}

// --- Master link ----------------------------------------------------------------------

class TClientDataSet::MasterLink : public TDataLink {
public:
    explicit MasterLink(TClientDataSet* owner) : FOwner(owner) {}

protected:
    // All three events lead to a full reselection of the detail rows. RecordChanged does nothing,
    // so a change to a single master field does not trigger one.
    void ActiveChanged() override { FOwner->MasterChanged(); }
    void DataSetChanged() override { FOwner->MasterChanged(); }
    void DataSetScrolled() override { FOwner->MasterChanged(); }
    void RecordChanged(TField*) override {}

private:
    TClientDataSet* FOwner;
};

// --- TClientDataSet ----------------------------------------------------------------------

TClientDataSet::TClientDataSet(const QString& name) : TDataSet(name) {}

// The link goes first, so that no master event reaches an object being taken down. The rows go
// last, after the close has finished with the view that points at them, and while FLayout still
// exists to free their blocks.
TClientDataSet::~TClientDataSet()
{
    FMasterLink.reset();
    CloseForDestroy();
    ClearRows();
}

// Clearing FOpenedDefs makes InternalOpen see a different layout and set FLayout again from
// FFieldDefs, even when the definitions have not changed since the last opening.
void TClientDataSet::CreateDataSet()
{
    Close();
    ClearRows();
    FLayout.Set({});
    FOpenedDefs = TFieldDefs();
    Open();
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    // The view holds plain pointers to rows, so it is emptied before ClearRows destroys them.
    FView.clear();
    ClearRows();
    FCur = -1;
    Resync(false);
}

// Rows from an earlier opening are kept when the definitions are equal. The order of steps
// matters: layout, then fields, then the index, which looks fields up by name, and the view last,
// since it needs the index slots. Any earlier range is dropped before the view is built.
void TClientDataSet::InternalOpen()
{
    if (!(FFieldDefs == FOpenedDefs)) {
        // The rows go with the layout they were made in.
        ClearRows();
        FLayout.Set(FFieldDefs.Items());
    }
    // Fields are created in the same order in which FLayout received the definitions, because the
    // rest of the class uses a field's index as its slot in the packed block.
    BeginFieldLayout();
    for (const TFieldDef& d : FFieldDefs.Items()) {
        TField* f = CreateDataField(d.Name, d.DataType, d.Size);
        f->SetRequired(d.Required);
    }
    EndFieldLayout();
    FOpenedDefs = FFieldDefs;
    try {
        ApplyIndex();
    } catch (...) {
        // Slots left from an earlier opening could refer to another layout, so none are kept when
        // the index cannot be resolved.
        FIndexSlots.clear();
        throw;
    }
    FHasRange = false;
    FRangeStart.clear();
    FRangeEnd.clear();
    RebuildView();
    FCur = FView.empty() ? -1 : 0;
}

// Only the view, cursor and range go; the rows stay in the chain for the next opening.
void TClientDataSet::InternalClose()
{
    ++FCambios;
    FView.clear();
    FCur = -1;
    FHasRange = false;
    FRangeStart.clear();
    FRangeEnd.clear();
}

// Turns field names into slots of the packed block. Calculated and blob fields are refused, so
// whatever ends up in FIndexSlots can be compared straight from the block. No names give an empty
// list, meaning arrival order.
QVector<int> TClientDataSet::ResolveFields(const QString& names) const
{
    QVector<int> cols;
    for (const QString& n : splitNames(names)) {
        TField* f = FieldByName(n);
        if (f->Calculated() || f->IsBlob())
            throw talvex::EMessageAbort(QStringLiteral("El campo \"%1\" no puede formar parte de un índice").arg(n));
        cols << f->Index();
    }
    return cols;
}

// A named index wins over FIndexFieldNames. FIndexSlots is assigned only after every name has
// resolved, so an exception leaves the previous slots. The prefixes in FView belong to the old
// slots, so the caller must rebuild the view next.
void TClientDataSet::ApplyIndex()
{
    ++FCambios;
    QString names = FIndexFieldNames;
    if (!FIndexName.isEmpty())
        names = FIndexes.value(FIndexName.toUpper());
    FIndexSlots = ResolveFields(names);
}

QStringList TClientDataSet::IndexFields() const
{
    if (!FIndexName.isEmpty())
        return splitNames(FIndexes.value(FIndexName.toUpper()));
    return splitNames(FIndexFieldNames);
}

// While closed, the names are only stored, and a wrong one shows up when InternalOpen resolves it.
// While open, a failure puts both old settings back and applies them again before the exception
// goes on.
void TClientDataSet::SetIndexFieldNames(const QString& names)
{
    if (Active())
        CheckBrowseMode();
    const QString oldNames = FIndexFieldNames, oldName = FIndexName;
    FIndexFieldNames = names.trimmed();
    // ApplyIndex prefers FIndexName, so a name left here would hide the new field list.
    FIndexName.clear();
    if (!Active())
        return;
    try {
        ApplyIndex();
    } catch (...) {
        FIndexFieldNames = oldNames;
        FIndexName = oldName;
        ApplyIndex();
        throw;
    }
    RebuildViewOnSameRow();
    Resync(true);
}

// Names are stored in upper case, as the lookups expect, and an existing name is replaced. The
// field list is not checked here but when ApplyIndex resolves it.
void TClientDataSet::AddIndex(const QString& name, const QString& fieldNames)
{
    FIndexes.insert(name.trimmed().toUpper(), fieldNames);
}

void TClientDataSet::SetIndexName(const QString& name)
{
    const QString n = name.trimmed();
    if (!n.isEmpty() && !FIndexes.contains(n.toUpper()))
        throw talvex::EMessageAbort(
            QStringLiteral("La tabla \"%1\" no tiene el índice \"%2\"").arg(DisplayName(), n));
    if (Active())
        CheckBrowseMode();
    FIndexName = n;
    if (!n.isEmpty())
        FIndexFieldNames.clear();
    if (!Active())
        return;
    ApplyIndex();
    RebuildViewOnSameRow();
    Resync(true);
}

// --- View ------------------------------------------------------------------------------

QVector<int> TClientDataSet::DetailSlots() const
{
    QVector<int> cols;
    const int n = int(splitNames(FMasterFields).size());
    if (!FIndexSlots.isEmpty()) {
        for (int i = 0; i < n && i < FIndexSlots.size(); ++i)
            cols << FIndexSlots[i];
        return cols;
    }
    for (const QString& name : splitNames(FMasterFields))
        if (TField* f = FindField(name))
            cols << f->Index();
    return cols;
}

// The master's key, each value converted by the detail field it will be compared with.
// masterOnRecord is false both when there is no active master and when it is empty; callers must
// check it before using the values.
QVariantList TClientDataSet::MasterValues(bool& masterOnRecord) const
{
    QVariantList values;
    masterOnRecord = false;
    TDataSet* master = FMasterLink ? FMasterLink->DataSet() : nullptr;
    if (!master || !master->Active())
        return values;
    masterOnRecord = !master->IsEmpty();
    const QVector<int> cols = DetailSlots();
    const QStringList names = splitNames(FMasterFields);
    for (int i = 0; i < names.size() && i < cols.size(); ++i) {
        const TField* mf = master->FieldByName(names[i]);
        values << Fields(cols[i])->ConvertValue(mf->AsVariant());
    }
    return values;
}

// Tests the range only; the master's key is matched in RebuildView. An empty start or end leaves
// that side open.
bool TClientDataSet::Visible(const Row& row) const
{
    if (FHasRange) {
        if (!FRangeStart.isEmpty()) {
            const int c = CompareKey(row, FRangeStart);
            if (c < 0 || (FStartExclusive && c == 0))
                return false;
        }
        if (!FRangeEnd.isEmpty()) {
            const int c = CompareKey(row, FRangeEnd);
            if (c > 0 || (FEndExclusive && c == 0))
                return false;
        }
    }
    return true;
}

// Compares only as many leading fields as the key has, so a shorter key equals every row that
// shares its start: key (5) gives 0 for rows (5, 1) and (5, 7). An exclusive range bound of (5)
// therefore drops both.
int TClientDataSet::CompareKey(const Row& row, const QVariantList& key) const
{
    for (int i = 0; i < key.size() && i < FIndexSlots.size(); ++i) {
        const int c = FLayout.Compare(row.values, FIndexSlots[i], key[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

// The prefixes are a copy taken from the row's values under the current slots. An entry must be
// made anew whenever either changes, or searches would compare stale keys.
TClientDataSet::ViewItem TClientDataSet::MakeViewItem(Row* row) const
{
    ViewItem item;
    item.row = row;
    const int n = std::min<int>(int(FIndexSlots.size()), SortPrefix::Words);
    for (int i = 0; i < n; ++i)
        FLayout.PrefixWord(row->values, FIndexSlots[i], item.key.word[i], item.key.info[i]);
    return item;
}

// The prefixes are compared first, without touching the rows' blocks. On a tie, from tells at
// which index field the comparison of full values must take over.
int TClientDataSet::CompareItems(const ViewItem& a, const ViewItem& b) const
{
    int from = 0;
    if (const int c = compareSortPrefixes(a.key, b.key, int(FIndexSlots.size()), from))
        return c;
    return CompareValuesFrom(a, b, from);
}

int TClientDataSet::CompareValuesFrom(const ViewItem& a, const ViewItem& b, int from) const
{
    const int n = int(FIndexSlots.size());
    for (int i = from; i < n; ++i) {
        const int slot = FIndexSlots[i];
        if (const int c = FLayout.Compare(a.row->values, b.row->values, slot))
            return c;
    }
    return 0;
}

// Selects and orders the rows from scratch, leaving FCur for the caller to set. A linked table
// whose master has no record shows nothing. Linked with an index, it cuts a run out of FTodas;
// otherwise it walks the whole chain, and without an index the rows keep chain order.
void TClientDataSet::RebuildView()
{
    FView.clear();
    bool masterOn = false;
    const bool linked = FMasterLink && FMasterLink->DataSet() && FMasterLink->DataSet()->Active() &&
                        !splitNames(FMasterFields).isEmpty();
    QVariantList master;
    QVector<int> detail;
    if (linked) {
        master = MasterValues(masterOn);
        detail = DetailSlots();
        if (!masterOn)
            return;
    }
    if (linked && !FIndexSlots.isEmpty()) {
        // The master's key leads the order: its rows are one run of the
        // whole ordered view, kept until the rows, the order or the range
        // change, and found by two searches.
        if (FTodasCambios != FCambios) {
            // FTodas may still point at freed rows here. That is harmless only because whatever
            // frees or repacks a row also raises FCambios, so the list is refilled before it is
            // read.
            FTodas.clear();
            for (Row* r = FFirstRow; r; r = r->next)
                if (Visible(*r))
                    FTodas.push_back(MakeViewItem(r));
            // A stable sort keeps rows with equal keys in chain order.
            std::stable_sort(FTodas.begin(), FTodas.end(),
                             [this](const ViewItem& a, const ViewItem& b) { return CompareItems(a, b) < 0; });
            FTodasCambios = FCambios;
        }
        // Sign of a row's key against the master's. The detail slots are the leading index slots,
        // so over FTodas the sign runs from negative through zero to positive, as both searches
        // need.
        const auto clave = [&](const ViewItem& v) {
            for (int i = 0; i < master.size() && i < detail.size(); ++i)
                if (const int c = FLayout.Compare(v.row->values, detail[i], master[i]))
                    return c;
            return 0;
        };
        // With leading keys 3, 7, 7, 9 and master key 7, desde stops at position 1 and hasta at 3,
        // so the view gets the two rows between.
        const auto desde =
            std::partition_point(FTodas.begin(), FTodas.end(), [&](const ViewItem& v) { return clave(v) < 0; });
        const auto hasta = std::partition_point(desde, FTodas.end(), [&](const ViewItem& v) { return clave(v) == 0; });
        FView.assign(std::vector<ViewItem>(desde, hasta));
        return;
    }
    std::vector<ViewItem> rows;
    for (Row* r = FFirstRow; r; r = r->next) {
        if (!Visible(*r))
            continue;
        bool ok = true;
        for (int i = 0; linked && i < master.size() && i < detail.size(); ++i)
            if (FLayout.Compare(r->values, detail[i], master[i]) != 0) {
                ok = false;
                break;
            }
        if (ok)
            rows.push_back(MakeViewItem(r));
    }
    // Rows mostly arrive in the order asked for (read by the same key): one
    // look along them spares the sort.
    const auto before = [this](const ViewItem& a, const ViewItem& b) { return CompareItems(a, b) < 0; };
    if (!FIndexSlots.isEmpty() && !std::is_sorted(rows.begin(), rows.end(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
    FView.assign(rows);
}

// Notes the current row's number before the rebuild, since FCur means nothing in the new order.
// FCur becomes -1 when the row is no longer in the view or there was none.
void TClientDataSet::RebuildViewOnSameRow()
{
    const quint64 seq = InternalOnRecord() ? FView[FCur].row->seq : 0;
    RebuildView();
    FCur = ViewIndexOf(seq);
}

// Tries the cursor's position and FGotoHint before a linear search of the view. Numbers are unique
// among the rows, so a match at either guess is the right one even if the guess is out of date.
int TClientDataSet::ViewIndexOf(quint64 seq) const
{
    if (seq == 0)
        return -1;
    if (FCur >= 0 && FCur < int(FView.size()) && FView[FCur].row->seq == seq)
        return FCur;
    if (FGotoHint >= 0 && FGotoHint < int(FView.size()) && FView[FGotoHint].row->seq == seq)
        return FGotoHint;
    const int i = FView.find([seq](const ViewItem& v) { return v.row->seq == seq; });
    return i < FView.size() ? i : -1;
}

// Values beyond the index's fields are ignored, and fewer are allowed, which makes a partial key.
QVariantList TClientDataSet::ConvertKey(const QVariantList& values) const
{
    if (FIndexSlots.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("La tabla \"%1\" no tiene índice activo").arg(DisplayName()));
    QVariantList key;
    for (int i = 0; i < values.size() && i < FIndexSlots.size(); ++i)
        key << Fields(FIndexSlots[i])->ConvertValue(values[i]);
    return key;
}

// First position whose row is not below the key, or the view's size when all are below. Key (5)
// over (4, 9), (5, 1), (5, 7) gives 1. The view must be in index order, with its prefixes up to
// date.
int TClientDataSet::LowerBound(const QVariantList& key) const
{
    // The key's prefix against the entries' prefixes, as a post searches:
    // the rows' values are read only where the prefixes tie.
    const int n = std::min(int(key.size()), int(FIndexSlots.size()));
    QList<int> keyOrder;
    for (int i = 0; i < n && i < SortPrefix::Words; ++i)
        keyOrder << i;
    const SortPrefix keyPrefix = makeSortPrefix(key, keyOrder);
    return FView.partitionPoint([&](const ViewItem& v) {
        int from = 0;
        if (const int c = compareSortPrefixes(v.key, keyPrefix, n, from))
            return c < 0;
        for (int i = from; i < n; ++i)
            if (const int c = FLayout.Compare(v.row->values, FIndexSlots[i], key[i]))
                return c < 0;
        return false;
    });
}

// Reuses a freed row, or takes the next one of the current chunk; chunks grow 16, 32, 64 and so on
// up to 1024. Chunks are never resized or moved, so the row pointers in the chain, FView and
// FTodas stay valid as the table grows.
TClientDataSet::Row* TClientDataSet::NewRow()
{
    if (FFreeRows.empty()) {
        if (FRowChunks.empty() || FRowChunkUsed == FRowChunkSize) {
            FRowChunkSize = FRowChunks.empty() ? 16 : std::min(2 * FRowChunkSize, 1024);
            FRowChunks.push_back(std::make_unique<Row[]>(size_t(FRowChunkSize)));
            FRowChunkUsed = 0;
        }
        return &FRowChunks.back()[size_t(FRowChunkUsed++)];
    }
    Row* row = FFreeRows.back();
    FFreeRows.pop_back();
    return row;
}

// Chains row before `before` (nullptr: at the end).
void TClientDataSet::LinkRow(Row* row, Row* before)
{
    row->next = before;
    // Read before->prev now: the last line overwrites it with row.
    row->prev = before ? before->prev : FLastRow;
    (row->prev ? row->prev->next : FFirstRow) = row;
    (before ? before->prev : FLastRow) = row;
}

// The caller must already have taken the row out of FView. Its block is freed before the row is
// reset, since the reset loses the pointer; the reset lets NewRow hand it out like a fresh one.
void TClientDataSet::FreeRow(Row* row)
{
    ++FCambios;
    (row->prev ? row->prev->next : FFirstRow) = row->next;
    (row->next ? row->next->prev : FLastRow) = row->prev;
    FLayout.Free(row->values);
    *row = Row();
    FFreeRows.push_back(row);
}

// Must run while FLayout is still the layout the blocks were packed with, which is why
// InternalOpen calls it before FLayout.Set. Rows on the free list own no block and need no visit.
// FView is not touched here.
void TClientDataSet::ClearRows()
{
    ++FCambios;
    for (Row* r = FFirstRow; r; r = r->next)
        FLayout.Free(r->values);
    FFirstRow = FLastRow = nullptr;
    FFreeRows.clear();
    FRowChunks.clear();
    FRowChunkUsed = FRowChunkSize = 0;
}

// --- Ranges and keys ------------------------------------------------------------------------

void TClientDataSet::SetRange(const QVariantList& start, const QVariantList& end, bool startExclusive,
                              bool endExclusive)
{
    CheckActive();
    CheckBrowseMode();
    // Both keys are converted before any member changes, so a value that fails to convert leaves
    // the previous range in force.
    const QVariantList s = ConvertKey(start), e = ConvertKey(end);
    FRangeStart = s;
    FRangeEnd = e;
    FStartExclusive = startExclusive;
    FEndExclusive = endExclusive;
    FHasRange = true;
    ++FCambios;
    RebuildView();
    FCur = FView.empty() ? -1 : 0;
    RestartView();
}

void TClientDataSet::CancelRange()
{
    if (!FHasRange)
        return;
    FHasRange = false;
    ++FCambios;
    FRangeStart.clear();
    FRangeEnd.clear();
    FStartExclusive = FEndExclusive = false;
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildViewOnSameRow();
    Resync(true);
}

// LowerBound may stop at a greater key, so equality is checked before moving; on a miss this
// function moves nothing. A partial key finds the first row that starts with it.
bool TClientDataSet::FindKey(const QVariantList& values)
{
    CheckActive();
    CheckBrowseMode();
    const QVariantList key = ConvertKey(values);
    const int i = LowerBound(key);
    if (i >= int(FView.size()) || CompareKey(*FView[i].row, key) != 0)
        return false;
    GotoViewPosition(i);
    return true;
}

void TClientDataSet::FindNearest(const QVariantList& values)
{
    CheckActive();
    CheckBrowseMode();
    const QVariantList key = ConvertKey(values);
    const int i = LowerBound(key);
    // Every key is below the one asked for, so the last row is the nearest.
    if (i >= int(FView.size())) {
        Last();
        return;
    }
    GotoViewPosition(i);
}

// Moves by bookmark so that the base class handles it as any other jump. The hint saves
// ViewIndexOf from searching the view for a position already known, and HintScope clears it even
// if the move throws.
void TClientDataSet::GotoViewPosition(int i)
{
    struct HintScope {
        int& hint;
        ~HintScope() { hint = -1; }
    } scope{FGotoHint};
    FGotoHint = i;
    GotoBookmark(seqBytes(FView[i].row->seq));
}

// --- Master-detail ---------------------------------------------------------------------------

TDataSource* TClientDataSet::MasterSource() const
{
    return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TClientDataSet::SetMasterSource(TDataSource* source)
{
    if (!source) {
        FMasterLink.reset();
    } else {
        // Checked before the link is created or altered, so a refused source leaves the old one in
        // place.
        if (source->DataSet() == this)
            throw talvex::EMessageAbort(QStringLiteral("Referencia circular en la tabla \"%1\"").arg(DisplayName()));
        if (!FMasterLink)
            FMasterLink = std::make_unique<MasterLink>(this);
        FMasterLink->SetDataSource(source);
    }
    MasterChanged();
}

void TClientDataSet::SetMasterFields(const QString& names)
{
    FMasterFields = names;
    MasterChanged();
}

// FCambios is deliberately left alone: a move of the master changes neither rows, order nor range,
// so FTodas stays valid and an indexed detail costs two searches plus a copy of its run. The
// cursor goes to the first detail row.
void TClientDataSet::MasterChanged()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildView();
    FCur = FView.empty() ? -1 : 0;
    RestartView();
}

// Fills the linking fields with the master's key, so that the new row matches the master record it
// is added under.
void TClientDataSet::InitNewRecord(QVector<QVariant>& values)
{
    bool masterOn = false;
    const QVariantList master = MasterValues(masterOn);
    if (!masterOn)
        return;
    const QVector<int> detail = DetailSlots();
    for (int i = 0; i < master.size() && i < detail.size(); ++i)
        values[detail[i]] = master[i];
}

// --- Cursor hooks ------------------------------------------------------------------------------

bool TClientDataSet::InternalFirst()
{
    FCur = FView.empty() ? -1 : 0;
    return FCur >= 0;
}

bool TClientDataSet::InternalLast()
{
    FCur = int(FView.size()) - 1;
    return FCur >= 0;
}

bool TClientDataSet::InternalNext()
{
    // At the end FCur stays on the last row instead of passing it.
    if (FCur + 1 >= int(FView.size()))
        return false;
    ++FCur;
    PrefetchAhead();
    return true;
}

// A walk over many rows (a report's pass) waits mostly for memory: each row's
// values lie in a block of their own.  While a row is read, the start of the
// block of the row two ahead and the rest of the next one's (whose size its
// start, asked for a step before, tells) are fetched.  Only a hint: nothing
// is read that the walk depends on.
void TClientDataSet::PrefetchAhead() const
{
    const int n = int(FView.size());
    if (FCur + 2 < n)
        __builtin_prefetch(FView[FCur + 2].row->values);
    if (FCur + 1 < n) {
        const char* at = FView[FCur + 1].row->values;
        const char* end = at + PackedRowLayout::BlockSize(at);
        // The first 64 bytes are skipped because they were requested a step earlier, when this row
        // was two ahead. For a block of 200 bytes, offsets 64, 128 and 192 are requested.
        for (at += 64; at < end; at += 64)
            __builtin_prefetch(at);
    }
}

bool TClientDataSet::InternalPrior()
{
    if (FCur <= 0)
        return false;
    --FCur;
    return true;
}

bool TClientDataSet::InternalOnRecord() const
{
    return FCur >= 0 && FCur < int(FView.size());
}

TBookmark TClientDataSet::InternalGetBookmark() const
{
    return InternalOnRecord() ? seqBytes(FView[FCur].row->seq) : TBookmark();
}

bool TClientDataSet::InternalGotoBookmark(const TBookmark& bookmark)
{
    const int i = ViewIndexOf(bytesSeq(bookmark));
    if (i < 0)
        return false;
    FCur = i;
    return true;
}

QByteArray TClientDataSet::InternalPositionToken() const
{
    return InternalGetBookmark();
}

// An empty token stands for no current row. A token whose row is not in the view leaves FCur as it
// is.
void TClientDataSet::InternalRestorePosition(const QByteArray& token)
{
    if (token.isEmpty())
        FCur = -1;
    else
        InternalGotoBookmark(token);
}

QVariant TClientDataSet::InternalGetValue(int slot)
{
    if (!InternalOnRecord())
        return {};
    if (slot < 0 || slot >= FLayout.Count())
        return {};
    return FLayout.Value(FView[FCur].row->values, slot);
}

// Asks the layout for the length alone, without building the value; what it cannot answer goes to
// the base class.
qint64 TClientDataSet::InternalBlobSize(int slot)
{
    qint64 size = 0;
    if (InternalOnRecord() && slot >= 0 && slot < FLayout.Count() &&
        FLayout.BytesSize(FView[FCur].row->values, slot, size))
        return size;
    return TDataSet::InternalBlobSize(slot);
}

// Stores the record, then places it in the view and leaves the cursor on it. With an index and no
// master the row is moved by one search; an append without either goes at the end; every other
// case rebuilds the view.
void TClientDataSet::InternalPost(const QVector<QVariant>& values, const QVector<bool>& modified, bool inserting,
                                  bool append)
{
    ++FCambios;
    Row* row = nullptr;
    if (inserting) {
        char* block = FLayout.Pack(values);
        try {
            row = NewRow();
        } catch (...) {
            // No row owns the new block yet, so it has to be freed here.
            FLayout.Free(block);
            throw;
        }
        row->seq = FNextSeq++;
        row->values = block;
        // An insert goes into the chain before the current row, which fixes its place when no
        // index orders the view. An append, or an insert with no current row, goes last.
        LinkRow(row, !append && InternalOnRecord() ? FView[FCur].row : nullptr);
    } else {
        row = FView[FCur].row;
        // The old block is an input to Pack along with the modified flags, so it can only be freed
        // afterwards. If Pack throws, the row still has its old values.
        char* block = FLayout.Pack(values, row->values, &modified);
        FLayout.Free(row->values);
        row->values = block;
    }
    const quint64 seq = row->seq;
    if (!FIndexSlots.isEmpty() && !(FMasterLink && FMasterLink->DataSet())) {
        // Keep the order without re-sorting everything: the row leaves its
        // place (an edited row stands at the cursor) and goes after its equals.
        if (!inserting)
            FView.erase(FCur);
        if (Visible(*row)) {
            const ViewItem item = MakeViewItem(row);
            // The prefixes settle nearly every step; values only on a tie.
            const int n = int(FIndexSlots.size());
            // The search passes every entry less than or equal to the new one: key 2 into 1, 2, 2,
            // 3 lands at position 3. The old entry of an edited row must be gone by now, because
            // its prefix no longer matches the row's values.
            FCur = FView.insertAtPartitionPoint(
                [&](const ViewItem& v) {
                    int from = 0;
                    if (const int c = compareSortPrefixes(item.key, v.key, n, from))
                        return c > 0;
                    return CompareValuesFrom(item, v, from) >= 0;
                },
                item);
            return;
        }
    } else if (inserting && append && Visible(*row) && !(FMasterLink && FMasterLink->DataSet())) {
        FView.push_back(MakeViewItem(row));
        FCur = int(FView.size()) - 1;
        return;
    } else {
        RebuildView();
    }
    // Reached after a rebuild or when the row falls outside the range. If the row is not in the
    // view, the cursor goes to the first row, or to -1 when there is none.
    FCur = ViewIndexOf(seq);
    if (FCur < 0)
        FCur = FView.empty() ? -1 : 0;
}

// FCur keeps its number and so lands on the following row. Deleting the last of three, at 2, moves
// it to 1; deleting the only row gives -1.
void TClientDataSet::InternalDelete()
{
    if (!InternalOnRecord())
        return;
    Row* row = FView[FCur].row;
    FView.erase(FCur);
    FreeRow(row);
    if (FCur >= int(FView.size()))
        FCur = int(FView.size()) - 1;
}

void TClientDataSet::InternalRefresh()
{
    // Forces FTodas to be filled and sorted again even if no row was posted since.
    ++FCambios;
    RebuildViewOnSameRow();
    if (FCur < 0)
        FCur = FView.empty() ? -1 : 0;
}

int TClientDataSet::RecordCount()
{
    if (!Active())
        return 0;
    // The view knows nothing of the filter event, so its size would count rows that the filter
    // rejects.
    if (Filtered() && OnFilterRecord())
        return TDataSet::RecordCount();
    return int(FView.size());
}

// Counts from 1 within the view; -1 while closed, inserting or empty.
int TClientDataSet::RecNo() const
{
    if (!Active() || State() == dsInsert || IsEmpty())
        return -1;
    return FCur + 1;
}

// Orders two bookmarks by their positions in the current view, so the result can change with the
// index. If either row is not in the view, the base class decides.
int TClientDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return TDataSet::CompareBookmarks(a, b);
    const int ia = ViewIndexOf(bytesSeq(a)), ib = ViewIndexOf(bytesSeq(b));
    if (ia >= 0 && ib >= 0)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    return TDataSet::CompareBookmarks(a, b);
}

} // namespace db
