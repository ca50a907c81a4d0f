#include "platform/ui/detail/PortugueseTexts.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace ui::detail {

namespace {

// Source text as the window system writes it → the text shown. The same source reads the same in
// every context it comes from, so the table is keyed by the source alone.
const std::unordered_map<std::string_view, const char*>& Table()
{
    static const std::unordered_map<std::string_view, const char*> table = {
        // Text boxes' context menus.
        {"&Undo", "An&ular"},
        {"&Redo", "&Refazer"},
        {"Cu&t", "Cor&tar"},
        {"&Copy", "&Copiar"},
        {"&Paste", "Co&lar"},
        {"Delete", "Eliminar"},
        {"&Delete", "&Eliminar"},
        {"Select All", "Seleccionar Tudo"},
        {"&Select All", "&Seleccionar Tudo"},
        {"Copy &Link Location", "Copiar &Localização da Ligação"},
        {"Insert Unicode control character", "Inserir carácter de controlo Unicode"},
        // Standard buttons.
        {"OK", "OK"},
        {"Cancel", "Cancelar"},
        {"&Yes", "&Sim"},
        {"&No", "&Não"},
        {"Yes to &All", "Sim a &Todos"},
        {"N&o to All", "Nã&o a Todos"},
        {"Save", "Gravar"},
        {"Save All", "Gravar Tudo"},
        {"Don't Save", "Não Gravar"},
        {"Close without Saving", "Fechar sem Gravar"},
        {"Open", "Abrir"},
        {"Close", "Fechar"},
        {"Apply", "Aplicar"},
        {"Discard", "Descartar"},
        {"Help", "Ajuda"},
        {"Abort", "Anular"},
        {"Retry", "Repetir"},
        {"Ignore", "Ignorar"},
        {"Reset", "Repor"},
        {"Restore Defaults", "Repor Predefinições"},
        // File dialogs.
        {"Look in:", "Procurar em:"},
        {"File &name:", "&Nome do ficheiro:"},
        {"Files of type:", "Ficheiros do tipo:"},
        {"&Open", "&Abrir"},
        {"&Save", "&Gravar"},
        {"&Choose", "&Escolher"},
        {"Save As", "Gravar Como"},
        {"Find Directory", "Procurar Pasta"},
        {"Back", "Anterior"},
        {"Forward", "Seguinte"},
        {"Parent Directory", "Pasta Acima"},
        {"Create New Folder", "Criar Nova Pasta"},
        {"Create a New Folder", "Criar uma Nova Pasta"},
        {"List View", "Vista de Lista"},
        {"Detail View", "Vista de Detalhes"},
        {"New Folder", "Nova Pasta"},
        {"&New Folder", "&Nova Pasta"},
        {"&Rename", "&Mudar o Nome"},
        {"Show &hidden files", "Mostrar ficheiros &ocultos"},
        {"Are you sure you want to delete '%1'?", "Tem a certeza de que quer eliminar '%1'?"},
        {"%1 already exists.\nDo you want to replace it?", "%1 já existe.\nQuer substituí-lo?"},
        {"All Files (*)", "Todos os Ficheiros (*)"},
        {"All files (*)", "Todos os ficheiros (*)"},
        {"Directory:", "Pasta:"},
        {"Directories", "Pastas"},
        {"Recent Places", "Locais Recentes"},
        {"My Computer", "O Meu Computador"},
        {"Computer", "Computador"},
        {"Name", "Nome"},
        {"Size", "Tamanho"},
        {"Type", "Tipo"},
        {"Kind", "Tipo"},
        {"Date Modified", "Data de Modificação"},
    };
    return table;
}

} // namespace

QString PortugueseTexts::translate(const char*, const char* sourceText, const char*, int) const
{
    if (!sourceText) return {};
    const auto found = Table().find(std::string_view(sourceText, std::strlen(sourceText)));
    return found == Table().end() ? QString() : QString::fromUtf8(found->second);
}

} // namespace ui::detail
