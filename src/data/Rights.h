#pragma once

#include <array>
#include <cstddef>

// The yes/no rights an account holds. Each one is a Boolean column of the
// accounts table; the schema, the sign-in (which enables the main window's
// commands), the administration window and the account rules all read them
// from this one table.
struct Right {
    // Where the administration window shows a right; None: on no screen.
    enum class Panel {
        None,
        ReadWrite,
        Search,
        Warnings
    };

    int id; // the entry's Rights::Id
    const char* field; // column of the accounts table
    const char* caption; // on the administration window; null when not shown
    Panel panel;
    // The column follows the change stamp (Korisnik, Vrijeme) in the file.
    bool afterStamp = false;
};

namespace Rights {

// One name per right, in the order of the table below.
enum Id {
    VozniAdmin,
    VoziloNovo,
    VoziloBrisi,
    VoziloOsnovno,
    VoziloDetaljno,
    VoziloPrint,
    PretINA,
    PretKorisnik,
    PretSifra,
    PretOsiguranje,
    PretETC,
    PretRegistracija,
    PretSasija,
    PretUgovor,
    UpozOsiguranje,
    UpozAparat,
    UpozRegistracija,
    UpozServis,
    VoziloWord,
    Count
};

// Every right in the order of the accounts table's columns. Within a panel the
// administration window shows them in this order too.
inline constexpr std::array<Right, Count> all = {{
    {VozniAdmin, "VozniAdmin", "User administration", Right::Panel::ReadWrite},
    {VoziloNovo, "VoziloNovo", "Add new vehicle", Right::Panel::ReadWrite},
    {VoziloBrisi, "VoziloBrisi", "Delete vehicle", Right::Panel::ReadWrite},
    {VoziloOsnovno, "VoziloOsnovno", "Modify basic vehicle info", Right::Panel::ReadWrite},
    {VoziloDetaljno, "VoziloDetaljno", "Modify detail vehicle info", Right::Panel::ReadWrite},
    {VoziloPrint, "VoziloPrint", "PDF export", Right::Panel::ReadWrite},
    {PretINA, "PretINA", nullptr, Right::Panel::None},
    {PretKorisnik, "PretKorisnik", "Vehicle user", Right::Panel::Search},
    {PretSifra, "PretSifra", nullptr, Right::Panel::None},
    {PretOsiguranje, "PretOsiguranje", "Insurance policy", Right::Panel::Search},
    {PretETC, "PretETC", nullptr, Right::Panel::None},
    {PretRegistracija, "PretRegistracija", "License plates", Right::Panel::Search},
    {PretSasija, "PretSasija", "VIN", Right::Panel::Search},
    {PretUgovor, "PretUgovor", "Contract", Right::Panel::Search},
    {UpozOsiguranje, "UpozOsiguranje", "Insurance policy expiration", Right::Panel::Warnings},
    {UpozAparat, "UpozAparat", "Fire extinguisher expiration", Right::Panel::Warnings},
    {UpozRegistracija, "UpozRegistracija", "MOT test expiration", Right::Panel::Warnings},
    {UpozServis, "UpozServis", "Annual maintenance", Right::Panel::Warnings},
    {VoziloWord, "VoziloWord", nullptr, Right::Panel::None, true},
}};

constexpr bool indexedById()
{
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id != int(i))
            return false;
    return true;
}
static_assert(indexedById(), "Rights::all is indexed by Rights::Id");

} // namespace Rights
