#pragma once

#include <QTimer>
#include <QWidget>

// A spinning busy indicator: twelve spokes, the brightest one turning.
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
