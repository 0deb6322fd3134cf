#pragma once
// The preview's page cache. Every page of a preview run is kept, but on disk: the pages are
// written to a temporary file as they are made and read back when shown, so that memory does not
// grow with the number of pages. A few recently used pages stay in memory.

#include "LRPageModel.h"

#include <QTemporaryFile>

#include <list>
#include <memory>
#include <utility>

class TLRPageStore
{
public:
    explicit TLRPageStore(int keepInMemory = 8);
    ~TLRPageStore();

    void clear();
    // Appends a page; returns its index (0-based).
    int append(const LR::PageModel &page);
    int count() const { return int(m_offsets.size()); }
    // The page at an index; throws std::runtime_error when the cache file cannot be read.
    LR::PageModel page(int index) const;

private:
    void remember(int index, const LR::PageModel &page) const;

    int m_keep;
    std::unique_ptr<QTemporaryFile> m_file;
    QVector<qint64> m_offsets;
    mutable std::list<std::pair<int, LR::PageModel>> m_recent; // most recent first
};
