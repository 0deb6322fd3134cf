#include "MessageBoxPrompter.h"
#include "MorvintApplication.h"
#include "ProgramStart.h"

int main(int argc, char *argv[])
{
    MorvintApplication app(argc, argv);
    MessageBoxPrompter prompter;
    app.setPrompter(&prompter);
    ProgramStart program(prompter);
    return program.run();
}
