// The names of the program's named values, one constant each, spelled as
// the value itself: a misspelt name does not compile. The tests check
// every one against the values the program and its cases declare.
#pragma once

namespace vadrel::names {

inline constexpr char WBGRADDLG[] = "WBGRADDLG";
inline constexpr char WBGRADFOL[] = "WBGRADFOL";
inline constexpr char WCVERSION[] = "WCVERSION";
inline constexpr char WDFFIN[] = "WDFFIN";
inline constexpr char WDFINI[] = "WDFINI";
inline constexpr char WLSALECALCULO[] = "WLSALECALCULO";
inline constexpr char WLSETOMOEL10CONST[] = "WLSETOMOEL10CONST";
inline constexpr char WLSETOMOEL10TERR[] = "WLSETOMOEL10TERR";
inline constexpr char WLYACALCULADO[] = "WLYACALCULADO";
inline constexpr char WM_CCALLEI[] = "WM_CCALLEI";
inline constexpr char WM_CCOLI[] = "WM_CCOLI";
inline constexpr char WM_CCP[] = "WM_CCP";
inline constexpr char WM_CENTI[] = "WM_CENTI";
inline constexpr char WM_CENTIDA[] = "WM_CENTIDA";
inline constexpr char WM_CENTIDAD[] = "WM_CENTIDAD";
inline constexpr char WM_CEXTI[] = "WM_CEXTI";
inline constexpr char WM_CINTI[] = "WM_CINTI";
inline constexpr char WM_CLOCI[] = "WM_CLOCI";
inline constexpr char WM_CMUNI[] = "WM_CMUNI";
inline constexpr char WM_CNOFACT[] = "WM_CNOFACT";
inline constexpr char WM_CTELI[] = "WM_CTELI";
inline constexpr char WM_CTIPOCA[] = "WM_CTIPOCA";
inline constexpr char WM_CTIPOCALCULO[] = "WM_CTIPOCALCULO";
inline constexpr char WM_DADQSUP[] = "WM_DADQSUP";
inline constexpr char WM_DCFCOMP[] = "WM_DCFCOMP";
inline constexpr char WM_DCFCOMPRACONST[] = "WM_DCFCOMPRACONST";
inline constexpr char WM_DENASUP[] = "WM_DENASUP";
inline constexpr char WM_DFCOMPR[] = "WM_DFCOMPR";
inline constexpr char WM_DFCOMPRATERR[] = "WM_DFCOMPRATERR";
inline constexpr char WM_DFDEC[] = "WM_DFDEC";
inline constexpr char WM_DFECPAG[] = "WM_DFECPAG";
inline constexpr char WM_DFVENTA[] = "WM_DFVENTA";
inline constexpr char WM_LCALCAS[] = "WM_LCALCAS";
inline constexpr char WM_LCALEX[] = "WM_LCALEX";
inline constexpr char WM_LESCASA[] = "WM_LESCASA";
inline constexpr char WM_LEXENT[] = "WM_LEXENT";
inline constexpr char WM_LPORCIG[] = "WM_LPORCIG";
inline constexpr char WM_LPORCIGUALES[] = "WM_LPORCIGUALES";
inline constexpr char WM_NACOSTO[] = "WM_NACOSTO";
inline constexpr char WM_NACOSTOCOMPRATERR[] = "WM_NACOSTOCOMPRATERR";
inline constexpr char WM_NADQSUP[] = "WM_NADQSUP";
inline constexpr char WM_NADQUI[] = "WM_NADQUI";
inline constexpr char WM_NANIOST[] = "WM_NANIOST";
inline constexpr char WM_NANIOSTERR_1526[] = "WM_NANIOSTERR_1526";
inline constexpr char WM_NAUTILI[] = "WM_NAUTILI";
inline constexpr char WM_NAUTILIDADANIOTERR[] = "WM_NAUTILIDADANIOTERR";
inline constexpr char WM_NCACOST[] = "WM_NCACOST";
inline constexpr char WM_NCACOSTOCOMPRACONST[] = "WM_NCACOSTOCOMPRACONST";
inline constexpr char WM_NCANDEP[] = "WM_NCANDEP";
inline constexpr char WM_NCANDEPCONST[] = "WM_NCANDEPCONST";
inline constexpr char WM_NCANIOS[] = "WM_NCANIOS";
inline constexpr char WM_NCANIOSCONST_1526[] = "WM_NCANIOSCONST_1526";
inline constexpr char WM_NCAUTIL[] = "WM_NCAUTIL";
inline constexpr char WM_NCAUTILIDADANIOCONST[] = "WM_NCAUTILIDADANIOCONST";
inline constexpr char WM_NCCOSTO[] = "WM_NCCOSTO";
inline constexpr char WM_NCCOSTOCOMPRACONST_1535[] = "WM_NCCOSTOCOMPRACONST_1535";
inline constexpr char WM_NCCTOAC[] = "WM_NCCTOAC";
inline constexpr char WM_NCCTOACTCONST_1538[] = "WM_NCCTOACTCONST_1538";
inline constexpr char WM_NCCTODE[] = "WM_NCCTODE";
inline constexpr char WM_NCCTODEPCONST[] = "WM_NCCTODEPCONST";
inline constexpr char WM_NCFACAJ[] = "WM_NCFACAJ";
inline constexpr char WM_NCFACAJUCONST[] = "WM_NCFACAJUCONST";
inline constexpr char WM_NCFACIN[] = "WM_NCFACIN";
inline constexpr char WM_NCFACINPCCONST[] = "WM_NCFACINPCCONST";
inline constexpr char WM_NCINPCC[] = "WM_NCINPCC";
inline constexpr char WM_NCINPCCOMPRACONST[] = "WM_NCINPCCOMPRACONST";
inline constexpr char WM_NCINPCV[] = "WM_NCINPCV";
inline constexpr char WM_NCINPCVENTACONST[] = "WM_NCINPCVENTACONST";
inline constexpr char WM_NCMEJOR[] = "WM_NCMEJOR";
inline constexpr char WM_NCMEJORFACTORCONST_1530[] = "WM_NCMEJORFACTORCONST_1530";
inline constexpr char WM_NCOMP[] = "WM_NCOMP";
inline constexpr char WM_NCONSUP[] = "WM_NCONSUP";
inline constexpr char WM_NCOSTOC[] = "WM_NCOSTOC";
inline constexpr char WM_NCOSTOCOMPRATERR_1533[] = "WM_NCOSTOCOMPRATERR_1533";
inline constexpr char WM_NCTOACT[] = "WM_NCTOACT";
inline constexpr char WM_NCTOACTTERR_1534[] = "WM_NCTOACTTERR_1534";
inline constexpr char WM_NDEDACT[] = "WM_NDEDACT";
inline constexpr char WM_NDEDACT_1559[] = "WM_NDEDACT_1559";
inline constexpr char WM_NDIF[] = "WM_NDIF";
inline constexpr char WM_NENASUP[] = "WM_NENASUP";
inline constexpr char WM_NFACAJU[] = "WM_NFACAJU";
inline constexpr char WM_NFACAJUTERR[] = "WM_NFACAJUTERR";
inline constexpr char WM_NFACCAS[] = "WM_NFACCAS";
inline constexpr char WM_NFACINP[] = "WM_NFACINP";
inline constexpr char WM_NFACINPCTERR[] = "WM_NFACINPCTERR";
inline constexpr char WM_NIMPIVA[] = "WM_NIMPIVA";
inline constexpr char WM_NINPCCO[] = "WM_NINPCCO";
inline constexpr char WM_NINPCCOMPRATERR[] = "WM_NINPCCOMPRATERR";
inline constexpr char WM_NINPCVE[] = "WM_NINPCVE";
inline constexpr char WM_NINPCVENTATERR[] = "WM_NINPCVENTATERR";
inline constexpr char WM_NMEJORF[] = "WM_NMEJORF";
inline constexpr char WM_NMEJORFACTORTERR_1527[] = "WM_NMEJORFACTORTERR_1527";
inline constexpr char WM_NMONTAN[] = "WM_NMONTAN";
inline constexpr char WM_NMONTANT[] = "WM_NMONTANT";
inline constexpr char WM_NMULCOR[] = "WM_NMULCOR";
inline constexpr char WM_NMULCORR[] = "WM_NMULCORR";
inline constexpr char WM_NPORIVA[] = "WM_NPORIVA";
inline constexpr char WM_NPRECIO[] = "WM_NPRECIO";
inline constexpr char WM_NPRECIOVENTA_1525[] = "WM_NPRECIOVENTA_1525";
inline constexpr char WM_NPRECITERRENOVENTA[] = "WM_NPRECITERRENOVENTA";
inline constexpr char WM_NTABAJU[] = "WM_NTABAJU";
inline constexpr char WM_NTABAJUSTE[] = "WM_NTABAJUSTE";
inline constexpr char WM_NTABISR[] = "WM_NTABISR";
inline constexpr char WM_NTDECLA[] = "WM_NTDECLA";
inline constexpr char WM_NTIPOCA[] = "WM_NTIPOCA";
inline constexpr char WM_NTOTALE[] = "WM_NTOTALE";
inline constexpr char WM_NTOTALEX[] = "WM_NTOTALEX";
inline constexpr char WM_NTOTIVA[] = "WM_NTOTIVA";
inline constexpr char WM_NUTILID[] = "WM_NUTILID";
inline constexpr char WM_NUTILIDAD_1560[] = "WM_NUTILIDAD_1560";
inline constexpr char WM_NVALUDI[] = "WM_NVALUDI";
inline constexpr char WM_NVENEXE[] = "WM_NVENEXE";
inline constexpr char WM_NVENEXENTOS[] = "WM_NVENEXENTOS";
inline constexpr char WM_NVENGRA[] = "WM_NVENGRA";
inline constexpr char WM_NVENGRABADOS[] = "WM_NVENGRABADOS";
inline constexpr char WM_NVTAORI[] = "WM_NVTAORI";
inline constexpr char WNANIO[] = "WNANIO";
inline constexpr char WNCANACT[] = "WNCANACT";
inline constexpr char WNCANTIDAD[] = "WNCANTIDAD";
inline constexpr char WNCUOTA[] = "WNCUOTA";
inline constexpr char WNEXEDENTELIMITE[] = "WNEXEDENTELIMITE";
inline constexpr char WNFACT[] = "WNFACT";
inline constexpr char WNIMARGINAL[] = "WNIMARGINAL";
inline constexpr char WNIMPUESTO[] = "WNIMPUESTO";
inline constexpr char WNINGGRAV[] = "WNINGGRAV";
inline constexpr char WNINTERES[] = "WNINTERES";
inline constexpr char WNLIMITEINFERIOR[] = "WNLIMITEINFERIOR";
inline constexpr char WNPORCENTAJE[] = "WNPORCENTAJE";
inline constexpr char WVAR1[] = "WVAR1";
inline constexpr char WVAR2[] = "WVAR2";
inline constexpr char W_CDIRTRABAJO[] = "W_CDIRTRABAJO";
inline constexpr char W_CNOMBRE[] = "W_CNOMBRE";
inline constexpr char W_CNOMEMP[] = "W_CNOMEMP";
inline constexpr char W_NNUMNOTA[] = "W_NNUMNOTA";
inline constexpr char W_NSALMINZONA[] = "W_NSALMINZONA";

// Every name above, for the checks.
inline constexpr const char* kAllValueNames[] = {
    WBGRADDLG,
    WBGRADFOL,
    WCVERSION,
    WDFFIN,
    WDFINI,
    WLSALECALCULO,
    WLSETOMOEL10CONST,
    WLSETOMOEL10TERR,
    WLYACALCULADO,
    WM_CCALLEI,
    WM_CCOLI,
    WM_CCP,
    WM_CENTI,
    WM_CENTIDA,
    WM_CENTIDAD,
    WM_CEXTI,
    WM_CINTI,
    WM_CLOCI,
    WM_CMUNI,
    WM_CNOFACT,
    WM_CTELI,
    WM_CTIPOCA,
    WM_CTIPOCALCULO,
    WM_DADQSUP,
    WM_DCFCOMP,
    WM_DCFCOMPRACONST,
    WM_DENASUP,
    WM_DFCOMPR,
    WM_DFCOMPRATERR,
    WM_DFDEC,
    WM_DFECPAG,
    WM_DFVENTA,
    WM_LCALCAS,
    WM_LCALEX,
    WM_LESCASA,
    WM_LEXENT,
    WM_LPORCIG,
    WM_LPORCIGUALES,
    WM_NACOSTO,
    WM_NACOSTOCOMPRATERR,
    WM_NADQSUP,
    WM_NADQUI,
    WM_NANIOST,
    WM_NANIOSTERR_1526,
    WM_NAUTILI,
    WM_NAUTILIDADANIOTERR,
    WM_NCACOST,
    WM_NCACOSTOCOMPRACONST,
    WM_NCANDEP,
    WM_NCANDEPCONST,
    WM_NCANIOS,
    WM_NCANIOSCONST_1526,
    WM_NCAUTIL,
    WM_NCAUTILIDADANIOCONST,
    WM_NCCOSTO,
    WM_NCCOSTOCOMPRACONST_1535,
    WM_NCCTOAC,
    WM_NCCTOACTCONST_1538,
    WM_NCCTODE,
    WM_NCCTODEPCONST,
    WM_NCFACAJ,
    WM_NCFACAJUCONST,
    WM_NCFACIN,
    WM_NCFACINPCCONST,
    WM_NCINPCC,
    WM_NCINPCCOMPRACONST,
    WM_NCINPCV,
    WM_NCINPCVENTACONST,
    WM_NCMEJOR,
    WM_NCMEJORFACTORCONST_1530,
    WM_NCOMP,
    WM_NCONSUP,
    WM_NCOSTOC,
    WM_NCOSTOCOMPRATERR_1533,
    WM_NCTOACT,
    WM_NCTOACTTERR_1534,
    WM_NDEDACT,
    WM_NDEDACT_1559,
    WM_NDIF,
    WM_NENASUP,
    WM_NFACAJU,
    WM_NFACAJUTERR,
    WM_NFACCAS,
    WM_NFACINP,
    WM_NFACINPCTERR,
    WM_NIMPIVA,
    WM_NINPCCO,
    WM_NINPCCOMPRATERR,
    WM_NINPCVE,
    WM_NINPCVENTATERR,
    WM_NMEJORF,
    WM_NMEJORFACTORTERR_1527,
    WM_NMONTAN,
    WM_NMONTANT,
    WM_NMULCOR,
    WM_NMULCORR,
    WM_NPORIVA,
    WM_NPRECIO,
    WM_NPRECIOVENTA_1525,
    WM_NPRECITERRENOVENTA,
    WM_NTABAJU,
    WM_NTABAJUSTE,
    WM_NTABISR,
    WM_NTDECLA,
    WM_NTIPOCA,
    WM_NTOTALE,
    WM_NTOTALEX,
    WM_NTOTIVA,
    WM_NUTILID,
    WM_NUTILIDAD_1560,
    WM_NVALUDI,
    WM_NVENEXE,
    WM_NVENEXENTOS,
    WM_NVENGRA,
    WM_NVENGRABADOS,
    WM_NVTAORI,
    WNANIO,
    WNCANACT,
    WNCANTIDAD,
    WNCUOTA,
    WNEXEDENTELIMITE,
    WNFACT,
    WNIMARGINAL,
    WNIMPUESTO,
    WNINGGRAV,
    WNINTERES,
    WNLIMITEINFERIOR,
    WNPORCENTAJE,
    WVAR1,
    WVAR2,
    W_CDIRTRABAJO,
    W_CNOMBRE,
    W_CNOMEMP,
    W_NNUMNOTA,
    W_NSALMINZONA,
};

}  // namespace vadrel::names
