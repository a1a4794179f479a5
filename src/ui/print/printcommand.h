#pragma once

#include <memory>

class QPrinter;

namespace milfolio {

class Dialogs;
class PageModel;
class PictureLoader;

// The print command: the print dialog, then the page on one sheet at true millimetre size.
class PrintCommand {
public:
    PrintCommand(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader);
    ~PrintCommand();

    // Asks for the printer and prints; a cancelled dialog changes nothing, a failing printer
    // gives an error message and leaves the cursor as it was.
    void run();

    // The one printer of the run: the print dialog opens on the printer, copies and output
    // file chosen the last time.
    QPrinter &printer();

private:
    const PageModel &m_model;
    Dialogs &m_dialogs;
    const PictureLoader &m_loader;
    std::unique_ptr<QPrinter> m_printer; // made on first use
};

} // namespace milfolio
