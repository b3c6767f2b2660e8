# The files every backend has, one per widget of Forms.h plus its application and message box, and
# the backend-independent Forms.cpp. A backend's CMakeLists.txt builds `widgets` from them.
set(SIGNCALC_WIDGET_FILES
    ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
    Application.cpp
    Button.cpp
    CheckBox.cpp
    Control.cpp
    Form.cpp
    GroupBox.cpp
    Label.cpp
    LabeledEdit.cpp
    Memo.cpp
    MessageBox.cpp
    RadioButton.cpp
    RadioGroup.cpp)
