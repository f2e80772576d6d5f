// The names of the table fields the program reads and writes by name,
// spelled as the table catalogue stores them: a misspelt name does not
// compile, and the tests check every one against the catalogue.
#pragma once

namespace vadrel::fields {

inline constexpr char A[] = "A";
inline constexpr char A154B[] = "A154B";
inline constexpr char Anio[] = "Anio";
inline constexpr char AProp[] = "AProp";
inline constexpr char Avaluo[] = "Avaluo";
inline constexpr char B[] = "B";
inline constexpr char BGanGrav[] = "BGanGrav";
inline constexpr char C[] = "C";
inline constexpr char CAnios[] = "CAnios";
inline constexpr char Cociente[] = "Cociente";
inline constexpr char ContraPre[] = "ContraPre";
inline constexpr char Cuota[] = "Cuota";
inline constexpr char Curp[] = "Curp";
inline constexpr char DedAct[] = "DedAct";
inline constexpr char DGanAcum[] = "DGanAcum";
inline constexpr char DirTrabajo[] = "DirTrabajo";
inline constexpr char Domi[] = "Domi";
inline constexpr char EImporTa[] = "EImporTa";
inline constexpr char EntFed[] = "EntFed";
inline constexpr char Factor[] = "Factor";
inline constexpr char Federacion[] = "Federacion";
inline constexpr char FPagoPro[] = "FPagoPro";
inline constexpr char Ganancia[] = "Ganancia";
inline constexpr char ImpIva[] = "ImpIva";
inline constexpr char LInf[] = "LInf";
inline constexpr char LSup[] = "LSup";
inline constexpr char MODE[] = "MODE";
inline constexpr char MontoGIva[] = "MontoGIva";
inline constexpr char Nombre[] = "Nombre";
inline constexpr char NomEmpresa[] = "NomEmpresa";
inline constexpr char Numero[] = "Numero";
inline constexpr char PATH[] = "PATH";
inline constexpr char POrc[] = "POrc";
inline constexpr char Rengs[] = "Rengs";
inline constexpr char REPORT[] = "REPORT";
inline constexpr char RFC[] = "RFC";
inline constexpr char UrlActua[] = "UrlActua";
inline constexpr char Vigencia[] = "Vigencia";
inline constexpr char Zona[] = "Zona";

// The form 15C record (F15CAgs) and the notary's CURP of Params.
inline constexpr char RFCNota[] = "RFCNota";
inline constexpr char CURPNota[] = "CURPNota";
inline constexpr char NomNota[] = "NomNota";
inline constexpr char FechaFirma[] = "FechaFirma";
inline constexpr char TipoDec[] = "TipoDec";
inline constexpr char NumComp[] = "NumComp";
inline constexpr char FDecAnt[] = "FDecAnt";
inline constexpr char aGan[] = "aGan";
inline constexpr char bPago[] = "bPago";
inline constexpr char cPagoPro[] = "cPagoPro";
inline constexpr char dIPagar[] = "dIPagar";
inline constexpr char eMtoAnt[] = "eMtoAnt";
inline constexpr char fACargo[] = "fACargo";
inline constexpr char AISR[] = "AISR";
inline constexpr char gExceso[] = "gExceso";
inline constexpr char BAct[] = "BAct";
inline constexpr char CRec[] = "CRec";
inline constexpr char DMul[] = "DMul";
inline constexpr char ETotal[] = "ETotal";
inline constexpr char RFCEna[] = "RFCEna";
inline constexpr char CURPEna[] = "CURPEna";
inline constexpr char NomEna[] = "NomEna";
inline constexpr char CalleIn[] = "CalleIn";
inline constexpr char ExtIn[] = "ExtIn";
inline constexpr char IntIn[] = "IntIn";
inline constexpr char ColIn[] = "ColIn";
inline constexpr char MunIn[] = "MunIn";
inline constexpr char CPIn[] = "CPIn";
inline constexpr char EntIn[] = "EntIn";
inline constexpr char LocIn[] = "LocIn";
inline constexpr char TelIn[] = "TelIn";
inline constexpr char Escritura[] = "Escritura";
inline constexpr char CURP[] = "CURP";

// Every name above, for the checks.
inline constexpr const char* kAllFieldNames[] = {
    A,
    A154B,
    Anio,
    AProp,
    Avaluo,
    B,
    BGanGrav,
    C,
    CAnios,
    Cociente,
    ContraPre,
    Cuota,
    Curp,
    DedAct,
    DGanAcum,
    DirTrabajo,
    Domi,
    EImporTa,
    EntFed,
    Factor,
    Federacion,
    FPagoPro,
    Ganancia,
    ImpIva,
    LInf,
    LSup,
    MODE,
    MontoGIva,
    Nombre,
    NomEmpresa,
    Numero,
    PATH,
    POrc,
    Rengs,
    REPORT,
    RFC,
    UrlActua,
    Vigencia,
    Zona,
    RFCNota,
    CURPNota,
    NomNota,
    FechaFirma,
    TipoDec,
    NumComp,
    FDecAnt,
    aGan,
    bPago,
    cPagoPro,
    dIPagar,
    eMtoAnt,
    fACargo,
    AISR,
    gExceso,
    BAct,
    CRec,
    DMul,
    ETotal,
    RFCEna,
    CURPEna,
    NomEna,
    CalleIn,
    ExtIn,
    IntIn,
    ColIn,
    MunIn,
    CPIn,
    EntIn,
    LocIn,
    TelIn,
    Escritura,
    CURP,
};

}  // namespace vadrel::fields
