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

    // The window's controls, each named like its object name.
    struct Ui {
        LinkLabel* Label1 = nullptr; // the web address; a click opens it in the browser
        QPushButton* GBO = nullptr; // "OK": closes the window
    };
    Ui ui;

    void Label1Click();
    void GBOClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Desktop& m_desktop;
};
