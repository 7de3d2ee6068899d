/*
 * Holds a report's pages and keeps their memory down by packing their items into byte strings. A
 * page starts whole; Pack turns its items into bytes, reading it through Page brings them back,
 * and a limited number of pages stay unpacked before the oldest drops its items again. Release
 * gives up a page's items for good but keeps its size. The packing state is created by the first
 * Pack or Release, and its lock guards page states, shared style tables and the list of unpacked
 * pages.
 */
#include "report/PreparedPages.h"

#include "platform/base/Memory.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace report {

// --- Packed pages -----------------------------------------------------------------
//
// A packed page is a string of bytes, one record per item in its order:
//   head    kind (bits 0-2), printable (3), clip (4), kept aside (5), a plain text (6)
//   kept    the index of the item kept aside as it is (a rich text, a picture, a
//           marked-up text), and nothing more
//   mask    two bytes: which of the numbers below differ from the item before's
//   numbers the eight coordinates of the box and the content, the radius, the
//           text's line width and height, those of the mask, as they are (8 bytes)
//   same    whether the hint and the click code are the item before's
//   hint, click code (when not the same), the look (fill and frame, an index),
//   and for a plain text its style (font, colour, alignment, wrapping: an index),
//   its line count and its characters.
// Numbers are written bit for bit, so a page unpacked has the very values it had.

namespace {

enum : quint8 {
    kKindMask = 7,
    kPrintable = 8,
    kClip = 16,
    kKept = 32,
    kPlainText = 64,
};
enum : quint8 { kSameHint = 1, kSameClick = 2 };
// At most 16, the bits of the mask. The positions used in numbersOf must be the ones Unpack reads
// back.
constexpr int kNumbers = 11;

void numbersOf(const TPrimitive& item, double (&n)[kNumbers])
{
    n[0] = item.Rect.x();
    n[1] = item.Rect.y();
    n[2] = item.Rect.width();
    n[3] = item.Rect.height();
    n[4] = item.Content.x();
    n[5] = item.Content.y();
    n[6] = item.Content.width();
    n[7] = item.Content.height();
    n[8] = item.Radius;
    // Items without text count as 0 here, so the next text after one writes its measures again
    // unless they are 0 too.
    n[9] = item.Text ? item.Text->LineWidth : 0;
    n[10] = item.Text ? item.Text->Height : 0;
}

// Compares bits and not values: 0.0 and -0.0 count as different, and a NaN equals itself, so what
// is read back is exact.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class Writer {
public:
    explicit Writer(QByteArray& bytes) : FBytes(bytes) {}
    void Byte(quint8 v) { FBytes.append(char(v)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
    // AC 02, and values under 128 take one byte.
    void Count(quint32 v)
    {
        while (v >= 0x80) {
            Byte(quint8(v | 0x80));
            v >>= 7;
        }
        Byte(quint8(v));
    }
    void Number(double v) { FBytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    // Latin-1 texts a byte a character, others as UTF-16.
    void Text(const QString& s)
    {
        const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
        const qsizetype n = s.size();
        const bool latin1 = std::all_of(c, c + n, [](char16_t u) { return u < 256; });
        // The lowest bit tells the encoding and the rest is the length in characters: "Hola"
        // writes 9 and then four bytes. The shift leaves 31 bits for the length.
        Count(quint32(n) << 1 | (latin1 ? 1 : 0));
        if (latin1) {
            const qsizetype at = FBytes.size();
            FBytes.resize(at + n);
            char* out = FBytes.data() + at;
            for (qsizetype i = 0; i < n; ++i)
                out[i] = char(c[i]);
        } else {
            FBytes.append(reinterpret_cast<const char*>(c), n * qsizetype(sizeof(char16_t)));
        }
    }

private:
    QByteArray& FBytes;
};

// Reads what Writer wrote, call for call in the same order, with AtEnd tested between records. It
// points into the byte array, which must stay unchanged while the reader is in use.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : FAt(bytes.constData()), FEnd(FAt + bytes.size()) {}
    bool AtEnd() const { return FAt >= FEnd; }
    quint8 Byte() { return quint8(*FAt++); }
    quint32 Count()
    {
        quint32 v = 0;
        for (int shift = 0;; shift += 7) {
            const quint8 b = Byte();
            v |= quint32(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
    }
    double Number()
    {
        double v;
        // Copied byte by byte because a number can start at any address in the string, not just an
        // aligned one.
        std::memcpy(&v, FAt, sizeof v);
        FAt += sizeof v;
        return v;
    }
    QString Text()
    {
        const quint32 head = Count();
        const qsizetype n = qsizetype(head >> 1);
        QString s;
        if (head & 1) {
            s = QString::fromLatin1(FAt, n);
            FAt += n;
        } else {
            s.resize(n);
            std::memcpy(s.data(), FAt, std::size_t(n) * sizeof(char16_t));
            FAt += n * qsizetype(sizeof(char16_t));
        }
        return s;
    }

private:
    const char* FAt;
    const char* FEnd;
};

} // namespace

struct TPreparedPages::Packing {
    // Whole: the items are in the page and there are no bytes. Packed: bytes alone. Unpacked:
    // both, so the items can be dropped without packing again. Released: neither.
    enum State : quint8 { Whole, Packed, Unpacked, Released };
    struct Page {
        State Is = Whole;
        QByteArray Bytes;
        std::vector<TPrimitive> Kept;
    };
    struct Style {
        QFont Font;
        QColor Color;
        THAlign HAlign;
        bool WordWrap;
    };
    struct Look {
        QColor Fill;
        TFrame Frame;
    };

    Packing() = default;
    // A copy of what other keeps (under its lock).
    Packing(const Packing& other)
        : Pages(other.Pages), Styles(other.Styles), Looks(other.Looks), Read(other.Read), PackedAny(other.PackedAny)
    {
    }

    std::mutex Lock;   // unpacking: pages may be read from more than one thread
    std::deque<Page> Pages;   // beside the pages, as far as one was packed or released
    std::vector<Style> Styles;
    std::vector<Look> Looks;
    std::deque<std::size_t> Read;   // the pages unpacked to be read, oldest first
    bool PackedAny = false;

    Page& At(std::size_t index)
    {
        if (Pages.size() <= index)
            Pages.resize(index + 1);
        return Pages[index];
    }
    State StateOf(std::size_t index) const { return index < Pages.size() ? Pages[index].Is : Whole; }

    // The tables are shared by the pages and their indexes are written into the bytes, so entries
    // may be added but not removed or reordered. The search starts from the newest entry, and the
    // caller holds the lock.
    quint32 StyleOf(const TTextBlock& b)
    {
        for (std::size_t i = Styles.size(); i-- > 0;) {
            const Style& s = Styles[i];
            if (s.HAlign == b.HAlign && s.WordWrap == b.WordWrap && s.Color == b.Color && s.Font == b.Font)
                return quint32(i);
        }
        Styles.push_back({b.Font, b.Color, b.HAlign, b.WordWrap});
        return quint32(Styles.size() - 1);
    }
    quint32 LookOf(const TPrimitive& p)
    {
        for (std::size_t i = Looks.size(); i-- > 0;) {
            const Look& l = Looks[i];
            if (l.Fill == p.Fill && l.Frame.Sides == p.Frame.Sides && sameBits(l.Frame.Width, p.Frame.Width) &&
                l.Frame.Color == p.Frame.Color && l.Frame.Style == p.Frame.Style)
                return quint32(i);
        }
        Looks.push_back({p.Fill, p.Frame});
        return quint32(Looks.size() - 1);
    }

    void Pack(const std::vector<TPrimitive>& items, Page& page);
    void Unpack(const Page& page, std::vector<TPrimitive>& items) const;
};

// Each record is written as its difference from the last packed one, so Unpack has to follow the
// same steps with the same starting values. Items kept aside leave numbers, hint and click code
// untouched on both sides.
void TPreparedPages::Packing::Pack(const std::vector<TPrimitive>& items, Page& page)
{
    page.Bytes.clear();
    page.Kept.clear();
    Writer w(page.Bytes);
    double before[kNumbers] = {};
    const QString* hint = nullptr;
    const QString* click = nullptr;
    // Marked-up texts kept aside, each once, without their measured glyphs.
    std::unordered_map<const TTextBlock*, std::shared_ptr<const TTextBlock>> marked;
    for (const TPrimitive& item : items) {
        quint8 head = quint8(quint8(item.Kind) & kKindMask) | (item.Printable ? kPrintable : 0) | (item.Clip ? kClip : 0);
        // Whatever the byte format cannot express goes aside whole. An item with no text at all
        // can still be packed.
        const bool plain = !item.Rich && !item.Image && !item.Vector && (!item.Text || item.Text->Formats.isEmpty());
        if (!plain) {
            TPrimitive kept = item;
            if (item.Text) {
                // Keyed by the block's address, so items that share a text go on sharing a single
                // copy.
                std::shared_ptr<const TTextBlock>& copy = marked[item.Text.get()];
                if (!copy) {
                    auto b = std::make_shared<TTextBlock>(*item.Text);
                    b->Layout.reset();
                    copy = std::move(b);
                }
                kept.Text = copy;
            }
            w.Byte(head | kKept);
            w.Count(quint32(page.Kept.size()));
            page.Kept.push_back(std::move(kept));
            continue;
        }
        if (item.Text)
            head |= kPlainText;
        w.Byte(head);
        double now[kNumbers];
        numbersOf(item, now);
        quint16 mask = 0;
        for (int i = 0; i < kNumbers; ++i)
            if (!sameBits(now[i], before[i]))
                mask |= quint16(1u << i);
        w.Byte(quint8(mask));
        w.Byte(quint8(mask >> 8));
        for (int i = 0; i < kNumbers; ++i)
            if (mask & (1u << i)) {
                w.Number(now[i]);
                before[i] = now[i];
            }
        // The pointers are null at the first record, which therefore writes both texts in full.
        const bool sameHint = hint && *hint == item.Hint;
        const bool sameClick = click && *click == item.ClickCode;
        w.Byte((sameHint ? kSameHint : 0) | (sameClick ? kSameClick : 0));
        if (!sameHint)
            w.Text(item.Hint);
        if (!sameClick)
            w.Text(item.ClickCode);
        hint = &item.Hint;
        click = &item.ClickCode;
        w.Count(LookOf(item));
        if (item.Text) {
            w.Count(StyleOf(*item.Text));
            // A negative line count would turn into a huge unsigned one; it is stored as 0.
            w.Count(quint32(std::max(0, item.Text->LineCount)));
            w.Text(item.Text->Text);
        }
    }
    page.Bytes.squeeze();
}

// Sets the fields that Pack writes and leaves others at their defaults, so a field added to
// TPrimitive or TTextBlock has to be added to both methods. The page's bytes are not changed.
void TPreparedPages::Packing::Unpack(const Page& page, std::vector<TPrimitive>& items) const
{
    items.clear();
    Reader r(page.Bytes);
    double n[kNumbers] = {};
    QString hint, click;
    while (!r.AtEnd()) {
        const quint8 head = r.Byte();
        if (head & kKept) {
            // Copied and not moved, since the page may be unpacked again later.
            items.push_back(page.Kept[r.Count()]);
            continue;
        }
        TPrimitive& p = items.emplace_back();
        p.Kind = TPrimitiveKind(head & kKindMask);
        p.Printable = head & kPrintable;
        p.Clip = head & kClip;
        quint16 mask = r.Byte();
        mask |= quint16(r.Byte()) << 8;
        for (int i = 0; i < kNumbers; ++i)
            if (mask & (1u << i))
                n[i] = r.Number();
        p.Rect = QRectF(n[0], n[1], n[2], n[3]);
        p.Content = QRectF(n[4], n[5], n[6], n[7]);
        p.Radius = n[8];
        const quint8 same = r.Byte();
        if (!(same & kSameHint))
            hint = r.Text();
        if (!(same & kSameClick))
            click = r.Text();
        p.Hint = hint;
        p.ClickCode = click;
        const Look& look = Looks[r.Count()];
        p.Fill = look.Fill;
        p.Frame = look.Frame;
        if (head & kPlainText) {
            const Style& s = Styles[r.Count()];
            auto b = std::make_shared<TTextBlock>();
            b->LineCount = int(r.Count());
            b->Text = r.Text();
            b->Font = s.Font;
            b->Color = s.Color;
            b->HAlign = s.HAlign;
            b->WordWrap = s.WordWrap;
            b->LineWidth = n[9];
            b->Height = n[10];
            p.Text = std::move(b);
        }
    }
}

// --- The pages ---------------------------------------------------------------------

TPreparedPages::TPreparedPages() = default;
TPreparedPages::~TPreparedPages()
{
    Clear();
}
TPreparedPages::TPreparedPages(const TPreparedPages& other)
{
    *this = other;
}

TPreparedPages& TPreparedPages::operator=(const TPreparedPages& other)
{
    // Assigning an object to itself would destroy the packing state while its lock is held.
    if (this == &other)
        return *this;
    if (other.FPacking) {
        // Reading pages of other in another thread can unpack them, so pages and states are copied
        // together under its lock.
        std::lock_guard<std::mutex> lock(other.FPacking->Lock);
        FPages = other.FPages;
        FPacking = std::make_unique<Packing>(*other.FPacking);
    } else {
        FPages = other.FPages;
        FPacking.reset();
    }
    FReleased = other.FReleased;
    FHeld = other.FHeld;
    return *this;
}

TPreparedPages::TPreparedPages(TPreparedPages&&) noexcept = default;
TPreparedPages& TPreparedPages::operator=(TPreparedPages&&) noexcept = default;

// The reference stays good when more pages are added, because a deque does not move its elements
// at a push at the end.
TPreparedPage& TPreparedPages::Add(double width, double height)
{
    FPages.emplace_back();
    TPreparedPage& p = FPages.back();
    p.Width = width;
    p.Height = height;
    ++FHeld;
    return p;
}

void TPreparedPages::Clear()
{
    // Taken before the swap empties the pages.
    const bool many = FPages.size() >= kReturnMemoryFrom;
    std::deque<TPreparedPage>().swap(FPages);
    FPacking.reset();
    FReleased = 0;
    FHeld = 0;
    // The items went among blocks that live on: without this a long
    // report's memory stays resident after it, under the next one's.
    if (many)
        talvex::returnFreeMemory();
}

// Unpacks on demand. The items may be dropped once enough other pages have been read, so callers
// should not hold on to them; the page object itself stays.
const TPreparedPage& TPreparedPages::Page(int index) const
{
    const TPreparedPage& page = FPages.at(std::size_t(index));
    if (FPacking)
        unpack(std::size_t(index));
    return page;
}

TPreparedPage& TPreparedPages::Page(int index)
{
    TPreparedPage& page = FPages.at(std::size_t(index));
    if (FPacking) {
        unpack(std::size_t(index));
        // The caller may change it: whole from now on.
        std::lock_guard<std::mutex> lock(FPacking->Lock);
        if (FPacking->StateOf(std::size_t(index)) == Packing::Unpacked) {
            Packing::Page& p = FPacking->At(std::size_t(index));
            // Drops the old bytes and takes the page off the reading list. Otherwise its turn to
            // be dropped would come, and the caller's changes would be lost to the earlier bytes.
            p = Packing::Page{};
            auto& read = FPacking->Read;
            read.erase(std::remove(read.begin(), read.end(), std::size_t(index)), read.end());
        }
    }
    return page;
}

// Needs no unpacking: width and height stay in the page when it is packed or released.
QSizeF TPreparedPages::Size(int index) const
{
    const TPreparedPage& page = FPages.at(std::size_t(index));
    return QSizeF(page.Width, page.Height);
}

void TPreparedPages::unpack(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(FPacking->Lock);
    // Whole, already unpacked and released pages need nothing. A page read again while unpacked
    // keeps its place in the list, so pages leave in the order they were unpacked, not by latest
    // use.
    if (FPacking->StateOf(index) != Packing::Packed)
        return;
    Packing::Page& p = FPacking->At(index);
    // Unpacking changes how the page is kept, not what it holds.
    auto& pages = const_cast<std::deque<TPreparedPage>&>(FPages);
    FPacking->Unpack(p, pages[index].Items);
    p.Is = Packing::Unpacked;
    ++FHeld;
    auto& read = FPacking->Read;
    read.push_back(index);
    // If the limit were 2, reading pages 5, 6 and 7 would drop the items of 5. It must be at least
    // 1, or the page just unpacked would be dropped at once.
    while (read.size() > std::size_t(kUnpacked)) {
        const std::size_t oldest = read.front();
        read.pop_front();
        std::vector<TPrimitive>().swap(pages[oldest].Items);
        FPacking->At(oldest).Is = Packing::Packed;
        --FHeld;
    }
}

void TPreparedPages::Pack(int index)
{
    TPreparedPage& page = FPages.at(std::size_t(index));
    if (!FPacking)
        FPacking = std::make_unique<Packing>();
    std::lock_guard<std::mutex> lock(FPacking->Lock);
    Packing::Page& p = FPacking->At(std::size_t(index));
    // Calling it again has no effect, and a released page stays released.
    if (p.Is != Packing::Whole)
        return;
    FPacking->Pack(page.Items, p);
    p.Is = Packing::Packed;
    FPacking->PackedAny = true;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<TPrimitive>().swap(page.Items);
    --FHeld;
}

// There is no way back for the page short of clearing or assigning the whole object. A second call
// returns early, so FReleased counts a page once.
void TPreparedPages::Release(int index)
{
    TPreparedPage& page = FPages.at(std::size_t(index));
    if (!FPacking)
        FPacking = std::make_unique<Packing>();
    std::lock_guard<std::mutex> lock(FPacking->Lock);
    Packing::Page& p = FPacking->At(std::size_t(index));
    if (p.Is == Packing::Released)
        return;
    // A packed page was already taken off the count when its items were dropped.
    if (p.Is == Packing::Whole || p.Is == Packing::Unpacked)
        --FHeld;
    if (p.Is == Packing::Unpacked) {
        auto& read = FPacking->Read;
        read.erase(std::remove(read.begin(), read.end(), std::size_t(index)), read.end());
    }
    p = Packing::Page{};
    p.Is = Packing::Released;
    std::vector<TPrimitive>().swap(page.Items);
    ++FReleased;
}

bool TPreparedPages::Packed() const
{
    // Stays true once a page has been packed, even if that page is later made whole or released.
    return FPacking && FPacking->PackedAny;
}

bool TPreparedPages::Released(int index) const
{
    if (!FPacking)
        return false;
    std::lock_guard<std::mutex> lock(FPacking->Lock);
    return FPacking->StateOf(std::size_t(index)) == Packing::Released;
}

const TPrimitive* TPreparedPages::HitTest(int page, const QPointF& point, bool wantClickCode) const
{
    if (page < 0 || page >= Count())
        return nullptr;
    const auto& items = Page(page).Items;
    // Goes from the last item to the first, so the one added later wins where two overlap. Items
    // with an empty hint or click code are passed over and let one beneath answer.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const QString& what = wantClickCode ? it->ClickCode : it->Hint;
        // Normalized because a rectangle may have a negative width or height: x 10 with width -4
        // covers 6 to 10. The pointer returned is into the page's items and lasts as long as they
        // do.
        if (!what.isEmpty() && it->Rect.normalized().contains(point))
            return &*it;
    }
    return nullptr;
}

} // namespace report
