#pragma once

namespace milfolio {

class Dialogs;
class PageModel;
class PictureLoader;

// The print command: the print dialog, then the page on one sheet at true millimetre size.
class PrintCommand {
public:
    PrintCommand(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader);

    // Asks for the printer and prints; a cancelled dialog changes nothing, a failing printer
    // gives an error message and leaves the cursor as it was.
    void run();

private:
    const PageModel &m_model;
    Dialogs &m_dialogs;
    const PictureLoader &m_loader;
};

} // namespace milfolio
