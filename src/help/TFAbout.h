#pragma once

#include <QDialog>

class Desktop;
class LinkLabel;
class QPushButton;

// The about window: the product's name and version and a link to its web page.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(Desktop& desktop, QWidget* parent = nullptr);

    LinkLabel* Label1;
    QPushButton* GBO;

    void Label1Click();
    void GBOClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Desktop& m_desktop;
};
