#include "FileExport.h"

#include "TextFile.h"

namespace duo {

ExportOutcome FileExport::ExportFile(const ExportedFile& file)
{
    WrittenFile written = WriteTextFile(m_path, file.Text);
    if (!written.Ok())
        return ExportOutcome::Failure(written.Problem);
    ExportOutcome outcome;
    outcome.Result = ExportOutcome::Kind::Saved;
    outcome.Path = written.Path;
    return outcome;
}

}
