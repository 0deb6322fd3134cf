#pragma once
// The in-memory lines of a submission file. Each record type is a row of numbered slots; slot n
// feeds field n of its submission record (RecordFields.h names them and gives the exceptions). A
// slot is either a text or a 32-bit integer; which ones are texts is fixed per record type.
//
// The collections own their items; nothing here outlives one call of a claim writer.

#include "RecordFields.h"

#include <QString>

#include <array>
#include <deque>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

template <class FieldName, int N, int... TextSlots>
struct TSlotRecord
{
    using Field = FieldName;
    static constexpr int SlotCount = N;
    static constexpr bool isTextSlot(int n)
    {
        for (int t : {TextSlots...})
            if (t == n)
                return true;
        return false;
    }

    // Every text slot empty, every integer slot 0.
    void clear()
    {
        for (auto &t : m_text)
            t.clear();
        m_int.fill(0);
    }

    // A slot by its field's name.
    QString &text(Field f) { return m_text[textIndex(int(f))]; }
    const QString &text(Field f) const { return m_text[textIndex(int(f))]; }
    qint32 &num(Field f) { return m_int[intIndex(int(f))]; }
    qint32 num(Field f) const { return m_int[intIndex(int(f))]; }
    // A slot by number, counting from 1 as the record layouts do: for the runs of fields that a
    // layout writes alike (the blank blocks of "8171", the special-residence block of "7111").
    QString &textAt(int n) { return m_text[textIndex(n)]; }
    const QString &textAt(int n) const { return m_text[textIndex(n)]; }
    qint32 &numAt(int n) { return m_int[intIndex(n)]; }
    qint32 numAt(int n) const { return m_int[intIndex(n)]; }

private:
    static constexpr int textCount() { return int(sizeof...(TextSlots)); }
    static int textIndex(int n)
    {
        int i = 0;
        for (int t : {TextSlots...}) {
            if (t == n)
                return i;
            ++i;
        }
        throw std::logic_error("slot is no text slot");
    }
    static int intIndex(int n)
    {
        if (n < 1 || n > N || isTextSlot(n))
            throw std::logic_error("slot is no integer slot");
        int texts = 0;
        for (int t : {TextSlots...})
            if (t < n)
                ++texts;
        return n - 1 - texts;
    }

    std::array<QString, sizeof...(TextSlots)> m_text{};
    std::array<qint32, N - sizeof...(TextSlots)> m_int{};
};

// "8222" benefit-management line.
using TKaigoKyufuKanri = TSlotRecord<KanriField, 27, 1, 2, 3, 4, 6, 9, 17, 26>;
// "8125" claim detail (slot n = field n); "8123" uses slots 1-15, 17, 18, 22, 23, 24.
using TKaigoKyufuSeikyu = TSlotRecord<SeikyuField, 24, 1, 2, 4, 5, 7, 8, 9, 24>;
// "7111" / "7113" claim summary. Slot 13 is carried by no file.
using TKaigoSyukei = TSlotRecord<SyukeiField, 19, 1, 2, 3>;
// "8171" "01" recipient base line.
using TKaigoKihon = TSlotRecord<KihonField, 56, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20>;
// "8171" "02" service line.
using TKaigoMeisai = TSlotRecord<MeisaiField, 18, 1, 2, 3, 4, 5, 6, 18>;
// "8171" "10" recipient totals.
using TKaigoKihonSyukei = TSlotRecord<KihonSyukeiField, 38, 1, 2, 3, 4, 5, 6>;

// A working copy of a summary: slots 1-12 copied, 14-19 zero (slot 13 zero as well).
TKaigoSyukei CopySyukei(const TKaigoSyukei &from);

// An ordered list that owns its items. add() appends a new empty item and returns its index;
// item(-1) is no item (nullptr); an index at or beyond the count throws std::out_of_range.
template <class Owner, class Item>
class TOwningItems
{
public:
    TOwningItems() = default;
    TOwningItems(const TOwningItems &) = delete;
    TOwningItems &operator=(const TOwningItems &) = delete;

    int add()
    {
        m_items.emplace_back(static_cast<Owner *>(this));
        return int(m_items.size()) - 1;
    }
    int count() const { return int(m_items.size()); }
    void clear() { m_items.clear(); }
    Item *item(int index) const
    {
        if (index < 0)
            return nullptr;
        return const_cast<Item *>(&m_items.at(size_t(index)));
    }

private:
    // A deque keeps every item where it was made (items hand out pointers to themselves) without
    // one allocation per item.
    std::deque<Item> m_items;
};

template <class Owner, class Record>
struct TRecordItem
{
    explicit TRecordItem(Owner *owner) : Owner_(owner) {}
    Owner *Owner_;
    Record Data;
};

class TKyufuKanriItems;
using TKyufuKanriItem = TRecordItem<TKyufuKanriItems, TKaigoKyufuKanri>;
class TKyufuKanriItems : public TOwningItems<TKyufuKanriItems, TKyufuKanriItem>
{};

class TKyufuSeikyuItems;
using TKyufuSeikyuItem = TRecordItem<TKyufuSeikyuItems, TKaigoKyufuSeikyu>;
class TKyufuSeikyuItems : public TOwningItems<TKyufuSeikyuItems, TKyufuSeikyuItem>
{};

class TSeikyuSyukeiItems;
using TSeikyuSyukeiItem = TRecordItem<TSeikyuSyukeiItems, TKaigoSyukei>;
class TSeikyuSyukeiItems : public TOwningItems<TSeikyuSyukeiItems, TSeikyuSyukeiItem>
{};

class TSeikyuKihonItem;
using TSeikyuMeisaiItem = TRecordItem<TSeikyuKihonItem, TKaigoMeisai>;

class TSeikyuKihonItems;
// One recipient of a comprehensive-programme claim: its "01" line, its "02" lines, its "10" line.
class TSeikyuKihonItem : public TOwningItems<TSeikyuKihonItem, TSeikyuMeisaiItem>
{
public:
    explicit TSeikyuKihonItem(TSeikyuKihonItems *owner) : Owner_(owner) {}
    TSeikyuKihonItems *Owner_;
    TKaigoKihon Kihon;
    TKaigoKihonSyukei KihonSyukei;
    // The detail lines, named as the rest of the model names them.
    int MeisaiCount() const { return count(); }
    int AddMeisai() { return add(); }
    TSeikyuMeisaiItem *Meisai(int index) const { return item(index); }
};

class TSeikyuKihonItems : public TOwningItems<TSeikyuKihonItems, TSeikyuKihonItem>
{};

// The benefit-management file's content; JigyousyoId names the control record's establishment.
struct TKyufuKanri
{
    TKyufuKanriItems Items;
    int JigyousyoId = 0;
};

// The claim details of one care-benefit claim.
struct TKyufuSeikyu
{
    TKyufuSeikyuItems Items;
    int JigyousyoId = 0;
};

// The summary lines of one claim.
struct TSeikyuSyukei
{
    TSeikyuSyukeiItems Items;
    // Index of the first summary whose law number (slot 5) is LawNo, -1 when there is none.
    int FindByLaw(int LawNo) const;
};

// The recipients of one comprehensive-programme claim.
struct TSeikyuItem
{
    TSeikyuKihonItems Items;
};
