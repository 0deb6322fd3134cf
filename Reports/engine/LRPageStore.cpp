/*
 * Keeps every appended page on disk in one temporary file, recording where each page starts, and a
 * short most-recent-first list of pages in memory. append writes at the file's end and remembers
 * the page; page answers from the list when it can, otherwise seeks to the recorded offset, reads
 * the page back and moves it to the list's front.
 */
#include "LRPageStore.h"

#include "MorvintError.h"

#include <QDataStream>
#include <QDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

// At least one page stays in memory, even for a count of 0 or less.
TLRPageStore::TLRPageStore(int keepInMemory) : m_keep(qMax(1, keepInMemory)) {}

TLRPageStore::~TLRPageStore() = default;

void TLRPageStore::clear()
{
    m_file.reset();
    m_offsets.clear();
    m_recent.clear();
}

int TLRPageStore::append(const LR::PageModel &page)
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/morvint-pages-XXXXXX"_s);
        if (!m_file->open())
            throw MorvintError(u"印刷用の一時ファイルを一時フォルダに作成できません。"_s);
    }
    m_file->seek(m_file->size());
    const qint64 at = m_file->pos();
    QDataStream s(m_file.get());
    s.setVersion(QDataStream::Qt_6_4);
    s << page;
    if (s.status() != QDataStream::Ok)
        throw MorvintError(u"印刷用の一時ファイルに書き込めません（ディスクの空き容量を確認してください）。"_s);
    m_offsets.push_back(at);
    const int index = int(m_offsets.size()) - 1;
    remember(index, page);
    return index;
}

LR::PageModel TLRPageStore::page(int index) const
{
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if (it->first == index) {
            m_recent.splice(m_recent.begin(), m_recent, it);
            return m_recent.front().second;
        }
    }
    if (index < 0 || index >= m_offsets.size() || !m_file)
        throw std::out_of_range("No such page in the page cache.");
    // Flushing first makes bytes still buffered from earlier writes readable before the seek.
    m_file->flush();
    m_file->seek(m_offsets[index]);
    QDataStream s(m_file.get());
    s.setVersion(QDataStream::Qt_6_4);
    LR::PageModel p;
    s >> p;
    if (s.status() != QDataStream::Ok)
        throw MorvintError(u"印刷用の一時ファイルを読めません。"_s);
    remember(index, p);
    return p;
}

void TLRPageStore::remember(int index, const LR::PageModel &page) const
{
    m_recent.emplace_front(index, page);
    while (int(m_recent.size()) > m_keep)
        m_recent.pop_back();
}
