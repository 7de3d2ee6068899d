#pragma once
// A position in one tag of an NSX file: walks the keys in tag order and
// seeks by key prefix.  A descending tag's tree is that of its ascending
// twin; its order is the tree walked from the last entry back.  "Before" and
// "beyond" below are in the cursor's order: below and above in an ascending
// tag (or the tree's order), above and below in a descending one.  Each call
// reads under the index read lock (or an optimistic read level, see
// NsxFile::Lock); when the tree changed since the last call (this process or
// another) the cursor finds its entry again before moving.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/OneCollation.h"

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace xbase {

class NsxCursor {
public:
    // Tag: the tag's order.  Tree: the tree's own, for every tag (collation,
    // then record number).
    enum class Order { Tag, Tree };
    NsxCursor(NsxFile& file, int tag, Order order = Order::Tag);

    int tag() const { return tag_; }
    bool first();
    bool last();
    bool next();
    bool prior();
    // First entry whose key, cut to prefix's length, is not before prefix
    // (beyond it when after is set).  Returns whether it starts with prefix.
    // At end of file when none.
    bool seek(const QByteArray& prefix, bool after = false);
    // The last entry whose key, cut to prefix's length, is not beyond prefix;
    // false at BOF.
    bool seekLastNotAbove(const QByteArray& prefix);
    // The entry (key, recNo), or the next one after it.  Returns whether exact.
    bool seekEntry(const QByteArray& key, quint32 recNo);

    bool eof() const { return state_ == (back_ ? State::Bof : State::Eof); }
    bool bof() const { return state_ == (back_ ? State::Eof : State::Bof); }
    bool valid() const { return state_ == State::On; }
    // No change to the tree since the cursor last moved (as far as this
    // process knows).
    bool fresh() const;
    const QByteArray& key() const { return key_; }
    quint32 recNo() const { return recNo_; }

private:
    // Below this, the tree's order: Eof past its last entry, Bof before its
    // first.
    enum class State { On, Eof, Bof };
    struct Frame {
        quint32 page;
        int index;
    };
    template <class Op>
    bool reading(Op op);
    // Whether the cursor's order walks the tree backwards (kept in back_).
    bool backwards();
    // The entry before the one the cursor is on, or the last at end of file.
    bool treeBefore();
    bool startsWith(const QByteArray& prefix);
    bool nextImpl();
    bool priorImpl();
    bool resync();
    // The tree unchanged since the cursor moved (pages only dropped from
    // the cache): the pages of its path decoded again from the root, each
    // with the key before it, and the entry it stands on found there.
    // False when the path no longer leads to that entry.
    bool followPath();
    // To the first (or last) entry.
    bool toEnd(bool toFirst);
    // One entry on (back) from the one the cursor is on, in step with the file.
    bool stepForward();
    bool stepBackward();
    // Throws when the steps in one direction since the last positioning or
    // turn outnumber the entries the file can hold (a damaged tree).
    void countStep(bool forward);
    const unsigned char* contextOf(size_t level);
    bool descendLeft(quint32 offset, const unsigned char* ctx);
    bool descendRight(quint32 offset, const unsigned char* ctx);
    bool popForward();
    bool popBackward();
    bool load();
    void setKey(const unsigned char* key, int size);
    // Throws when offset is already on the path from the root (a page met
    // twice on the way down).
    void enter(quint32 offset);
    // A step is about to go forward (or back): a walk that starts here (after
    // a positioning, a turn or a change of the tree) starts from the pages on
    // the path.
    void beginStep(bool forward);
    // A page a step entered, now on top of the path: throws when the walk
    // entered it before, or when a leaf stands at another level than the
    // others (a damaged tree).
    void walked(quint32 offset, bool leaf);
    void forgetWalk();
    // scan: a leaf not decoded yet is searched from its bytes (see
    // NsxFile::scanLeaf); the next move then finds the entry again.
    bool seekImpl(const unsigned char* key, int len, quint32 recNo, bool after, bool scan = false);

    NsxFile& file_;
    int tag_;
    Order order_;
    bool back_ = false;
    std::vector<Frame> stack_;
    State state_ = State::Eof;
    QByteArray key_;
    quint32 recNo_ = 0;
    quint64 generation_ = 0;
    // NsxFile::treeChanges() when the cursor last stood on its entry (~0:
    // not known): its path leads there while the tree is unchanged.
    quint64 treeAt_ = ~quint64(0);
    quint64 steps_ = 0;
    bool forward_ = true;   // the direction steps_ counts
    // The pages the steps in one direction entered since the walk started
    // (in a sound tree each once): in order, and a bit a page.
    std::vector<quint32> walked_;
    std::vector<quint64> walkedBits_;
    quint64 walkedTree_ = 0;    // NsxFile::treeChanges() the walk belongs to
    bool walkedForward_ = true;
    bool newWalk_ = true;       // positioned since: the next step starts a walk
    int leafLevel_ = 0;         // the level of the walk's leaves (0: none met)
    // While a step is made: 1 forward, -1 back, else 0.
    int stepping_ = 0;
    struct Stepping;
    // The steps of the walk of a character tag, judged in one collation.
    std::unique_ptr<OneCollation> collation_;
    // The records the steps of the walk met (a tag holds a record once).
    NsxRecordSet records_;
};

} // namespace xbase
