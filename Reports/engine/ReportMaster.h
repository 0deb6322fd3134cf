#pragma once
// The master dataset of a report: the rows that pace its pages. The base report window opens it,
// rewinds it before every run and asks whether it is at its end.

#include <QStringList>

#include <functional>

class TReportMaster
{
public:
    virtual ~TReportMaster() = default;
    virtual bool active() const = 0;
    // Opens the rows and stands on the first one.
    virtual void open() = 0;
    // Goes back to the first row (opening when closed).
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual void close() = 0;
};

// A fixed list of keys as the master (tests, benchmarks and reports that page over a list).
class TListMaster : public TReportMaster
{
public:
    explicit TListMaster(QStringList rows = {}) : Rows(std::move(rows)) {}
    QStringList Rows;
    std::function<void()> BeforeScroll;

    bool active() const override { return m_active; }
    void open() override { m_active = true; m_pos = 0; }
    void first() override;
    bool eof() const override { return !m_active || m_pos >= Rows.size(); }
    void next() override;
    void close() override { m_active = false; }
    int recNo() const { return m_pos; }
    QString current() const { return eof() ? QString() : Rows.at(m_pos); }

private:
    bool m_active = false;
    int m_pos = 0;
};
