// A type-ahead list control: a one-line text box with an arrow at its right
// edge that opens a sorted list below it. While the list is open each key
// typed into the box first moves the selection to the first entry not below
// the box's text; a double-click or Enter copies the entry into the box and
// raises Click. With the list closed the box takes no keys.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

class TypeAheadList : public QWidget {
    Q_OBJECT
public:
    explicit TypeAheadList(QWidget *parent = nullptr);

    // Selects the first entry not below the box's text (compared by
    // character codes), or the last entry; true when it equals the text.
    bool buscar();
    // Hides the list; raises Click when the text changed since the text box
    // last received the focus. Hosts call it when the focus leaves the control.
    void cerrar();
    void Redraw() {}
    // Adds an entry in sorted order.
    void Additem(const QString &item);
    void Clear();
    QString Text() const;
    // Sets the box's text; a real change counts as an edit, raising no event.
    void setText(const QString &value);
    // The selected entry's index, -1 when none.
    int Listindex() const;
    void setListindex(int index);
    QString Tabla() const { return tabla_; }
    void setTabla(const QString &value) { tabla_ = value; }
    bool Edita() const { return edita_; }
    void setEdita(bool value);

    bool Editado() const { return editado_; }
    bool Desplegado() const { return desplegado_; }
    bool isListOpen() const;

    // The parts, named as the control names them.
    QLineEdit *Text1;
    QWidget *Flecha;
    QListWidget *List1;
    QPushButton *Editar;

signals:
    // Declared for hosts that connect it; the control never raises it.
    void Change();
    // An entry was chosen, or edited text was left through cerrar.
    void Click();
    // Declared for hosts that connect it; the control never raises it.
    void Cerrado();
    // The focus left the control for another control of its window.
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Flecha_Click();
    void List1_DblClick();
    // Returns true when the key is consumed.
    bool List1_KeyDown(int key);
    void Text1_Change();
    void Text1_GotFocus();
    void Text1_LostFocus();
    bool Text1_KeyPress(class QKeyEvent *event);
    void UserControl_LostFocus();
    void UserControl_Resize();
    void onFocusChanged(QWidget *old, QWidget *now);

    void choose();
    void setListVisible(bool visible);
    void updateMask();

    bool editado_ = false;
    bool desplegado_ = false;
    bool edita_ = false;
    QString tabla_;
    // The text box lost the focus to another window and gets it back from there.
    bool text1Parked_ = false;
};
