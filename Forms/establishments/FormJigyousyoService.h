#pragma once
// The establishment screen's second form: the matrix of 69 service boxes with its row labels,
// placed without a border inside the screen's PanelService and scrolled by its scroll bar.

#include <QWidget>

class TfrmJigyousyoService : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmJigyousyoService(QWidget *parent);

    static constexpr int ClientWidth = 705;
    static constexpr int ClientHeight = 721;
};
