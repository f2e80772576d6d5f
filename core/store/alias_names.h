// The aliases of the tables the program opens, one constant each, spelled
// as the table catalogue names them: a misspelt alias does not compile,
// and the tests check every one against the catalogue.
#pragma once

namespace vadrel::aliases {

inline constexpr char AuxAdq[] = "AuxAdq";
inline constexpr char AuxAdqA[] = "AuxAdqA";
inline constexpr char AuxVen[] = "AuxVen";
inline constexpr char AuxVenA[] = "AuxVenA";
inline constexpr char Con_Tab[] = "Con_Tab";
inline constexpr char Con_TCon[] = "Con_TCon";
inline constexpr char F15CAgs[] = "F15CAgs";
inline constexpr char Inicia[] = "Inicia";
inline constexpr char Params[] = "Params";
inline constexpr char Presup[] = "Presup";
inline constexpr char reporte[] = "reporte";
inline constexpr char SalMin[] = "SalMin";
inline constexpr char Tablas[] = "Tablas";
inline constexpr char TCongres[] = "TCongres";
inline constexpr char TIndices[] = "TIndices";

// Every name above, for the checks.
inline constexpr const char* kAllAliases[] = {
    AuxAdq,
    AuxAdqA,
    AuxVen,
    AuxVenA,
    Con_Tab,
    Con_TCon,
    F15CAgs,
    Inicia,
    Params,
    Presup,
    reporte,
    SalMin,
    Tablas,
    TCongres,
    TIndices,
};

}  // namespace vadrel::aliases
