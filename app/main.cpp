#include "MessageBoxPrompter.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessageBoxPrompter prompter;
    ProgramStart program(prompter);
    return program.run();
}
