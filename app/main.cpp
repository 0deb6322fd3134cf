/*
 * Sets up the application, restores the Japanese date formats after constructing it, gives it a
 * message-box prompter, then runs ProgramStart.
 */
#include "MessageBoxPrompter.h"
#include "MorvintApplication.h"
#include "ProgramStart.h"
#include "UnitLocale.h"

int main(int argc, char *argv[])
{
    JapaneseSystemFormats dates;
    MorvintApplication app(argc, argv);
    dates.restore();
    MessageBoxPrompter prompter;
    app.setPrompter(&prompter);
    ProgramStart program(prompter);
    return program.run();
}
