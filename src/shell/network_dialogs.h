// The dialogs of the network game's menu: hosting a table (its port, how many people sit at it,
// the computer seats' level) and joining one (address, port, table, code). Each only asks; the
// window does what was chosen (network_game.h).
#pragma once

#include <QDialog>
#include <string>

#include "shell/network_game.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kurpalotti {

struct Texts;

class HostDialog : public QDialog {
    Q_OBJECT
public:
    HostDialog(const Texts& texts, QWidget* parent);
    NetworkGame::HostChoice Choice() const;

    QSpinBox* portBox() const { return port_; }
    QSpinBox* peopleBox() const { return people_; }
    QComboBox* levelList() const { return level_; }
    QSpinBox* moveTimeBox() const { return moveTime_; }

private:
    QSpinBox* port_ = nullptr;
    QSpinBox* people_ = nullptr;
    QComboBox* level_ = nullptr;
    QSpinBox* moveTime_ = nullptr;
};

class JoinDialog : public QDialog {
    Q_OBJECT
public:
    JoinDialog(const Texts& texts, QWidget* parent);
    QString Address() const;
    int Port() const;
    std::string Table() const;
    std::string Code() const;

    QLineEdit* addressBox() const { return address_; }
    QSpinBox* portBox() const { return port_; }
    QLineEdit* tableBox() const { return table_; }
    QLineEdit* codeBox() const { return code_; }

private:
    QLineEdit* address_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* table_ = nullptr;
    QLineEdit* code_ = nullptr;
};

}  // namespace kurpalotti
