#!/bin/sh
# Fails when the layers leak: a file of the core or of vestra-cli that
# includes the window layer, or a core file that includes a Qt Widgets header.
set -u
src="$1/src"
status=0
report() {
    if [ -n "$2" ]; then
        printf '%s\n%s\n' "$1" "$2"
        status=1
    fi
}
report "src/core includes src/ui:" "$(grep -rnE '^\s*#\s*include\s*["<]ui/' "$src/core" "$src/cli")"
report "src/core includes Qt Widgets:" "$(grep -rnE '^\s*#\s*include\s*<(QtWidgets/|QApplication>|QWidget>|QDialog>|QMessageBox>|QMainWindow>|QLineEdit>|QLabel>|QPushButton>)' "$src/core")"
report "src/core includes outside src/core and Qt:" "$(grep -rnE '^\s*#\s*include\s*"' "$src/core" | grep -vE '#\s*include\s*"(core/|[A-Za-z]+\.moc")')"
exit $status
