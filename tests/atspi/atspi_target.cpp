// A Qt program whose text fields another process checks through the accessibility bus.
// It takes commands on its standard input, one a line, and answers on its standard
// output: "text NAME" prints the field's text with "\n" and "\\" escaped, "set NAME TEXT"
// sets it (escapes as above), "focus NAME", "readonly NAME", "remove NAME" (the field
// goes away), "quit". It prints "ready" once its window is shown, and "ok" after every
// command that prints nothing else.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      out += s[i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("lxpack accessibility target");
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit;
  line->setObjectName("line");
  line->setAccessibleName("line");
  auto* plain = new QPlainTextEdit;
  plain->setObjectName("plain");
  plain->setAccessibleName("plain");
  layout->addWidget(line);
  layout->addWidget(plain);
  window.resize(500, 300);
  window.show();
  // Waits (at most five seconds) until ready() holds, handling events meanwhile.
  const auto wait_until = [&](const std::function<bool()>& ready) {
    for (int i = 0; i < 500 && !ready(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
  };
  wait_until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });

  const auto field = [&](const std::string& name) -> QWidget* {
    return window.findChild<QWidget*>(QString::fromStdString(name));
  };
  QSocketNotifier input(0, QSocketNotifier::Read);
  std::string pending;  // input read but not yet run
  const auto run = [&](const std::string& command) {
    const std::size_t a = command.find(' ');
    const std::string verb = command.substr(0, a);
    const std::size_t b = a == std::string::npos ? a : command.find(' ', a + 1);
    const std::string name =
        a == std::string::npos ? "" : command.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string arg = b == std::string::npos ? "" : unescape(command.substr(b + 1));
    QWidget* w = field(name);
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* memo = qobject_cast<QPlainTextEdit*>(w);
    if (verb == "quit") {
      app.quit();
    } else if (!w && verb != "quit") {
      std::cout << "no field " << name << std::endl;
      return;
    } else if (verb == "text") {
      const QString t = edit ? edit->text() : memo->toPlainText();
      std::cout << "text " << escape(t.toStdString()) << std::endl;
      return;
    } else if (verb == "set") {
      if (edit) edit->setText(QString::fromStdString(arg));
      if (memo) memo->setPlainText(QString::fromStdString(arg));
    } else if (verb == "focus") {
      // Without a window manager the window becomes active only once the X server has
      // mapped it: asked again until it is.
      int tries = 0;
      wait_until([&] {
        if (tries++ % 10 == 0) window.activateWindow();
        w->setFocus();
        return window.isActiveWindow() && w->hasFocus();
      });
    } else if (verb == "readonly") {
      if (edit) edit->setReadOnly(true);
      if (memo) memo->setReadOnly(true);
    } else if (verb == "remove") {
      delete w;
    }
    std::cout << "ok" << std::endl;
  };
  // The input is read as it comes, not through a buffered stream, so that no command
  // waits in a buffer while the notifier has nothing more to announce.
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n <= 0) {
      app.quit();
      return;
    }
    pending.append(chunk, std::size_t(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string command = pending.substr(0, end);
      pending.erase(0, end + 1);
      run(command);
    }
  });
  std::cout << "ready" << std::endl;
  return app.exec();
}
