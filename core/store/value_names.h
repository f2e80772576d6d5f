// The names of the program's named values, one constant each, spelled as
// the value itself: a misspelt name does not compile. The tests check
// every one against the values the program and its cases declare.
#pragma once

namespace vadrel::names {

inline constexpr char WACANT88[] = "WACANT88";
inline constexpr char WAIMP83[] = "WAIMP83";
inline constexpr char WAIMP88[] = "WAIMP88";
inline constexpr char WBGRADDLG[] = "WBGRADDLG";
inline constexpr char WBGRADFOL[] = "WBGRADFOL";
inline constexpr char WCOTROCONC[] = "WCOTROCONC";
inline constexpr char WCVERSION[] = "WCVERSION";
inline constexpr char WDFFIN[] = "WDFFIN";
inline constexpr char WDFINI[] = "WDFINI";
inline constexpr char WLADQUI83D[] = "WLADQUI83D";
inline constexpr char WLART[] = "WLART";
inline constexpr char WLART14[] = "WLART14";
inline constexpr char WLART19[] = "WLART19";
inline constexpr char WLART20[] = "WLART20";
inline constexpr char WLART21[] = "WLART21";
inline constexpr char WLART3[] = "WLART3";
inline constexpr char WLART4[] = "WLART4";
inline constexpr char WLART5[] = "WLART5";
inline constexpr char WLART8[] = "WLART8";
inline constexpr char WLART83A[] = "WLART83A";
inline constexpr char WLART83B[] = "WLART83B";
inline constexpr char WLART83C[] = "WLART83C";
inline constexpr char WLART83D[] = "WLART83D";
inline constexpr char WLART9[] = "WLART9";
inline constexpr char WLFUERAART8[] = "WLFUERAART8";
inline constexpr char WLFUERANOTART[] = "WLFUERANOTART";
inline constexpr char WLINICIOART9[] = "WLINICIOART9";
inline constexpr char WLINTERESART21[] = "WLINTERESART21";
inline constexpr char WLPMART15[] = "WLPMART15";
inline constexpr char WLPMART17[] = "WLPMART17";
inline constexpr char WLSALECALCULO[] = "WLSALECALCULO";
inline constexpr char WLSETOMOEL10[] = "WLSETOMOEL10";
inline constexpr char WLSETOMOEL10CONST[] = "WLSETOMOEL10CONST";
inline constexpr char WLSETOMOEL10TERR[] = "WLSETOMOEL10TERR";
inline constexpr char WLSIMPLART8[] = "WLSIMPLART8";
inline constexpr char WLSINVALORART16[] = "WLSINVALORART16";
inline constexpr char WLSOCMERC12[] = "WLSOCMERC12";
inline constexpr char WLTERR83D[] = "WLTERR83D";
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
inline constexpr char WM_DCFCOMPRA[] = "WM_DCFCOMPRA";
inline constexpr char WM_DCFCOMPRACONST[] = "WM_DCFCOMPRACONST";
inline constexpr char WM_DENASUP[] = "WM_DENASUP";
inline constexpr char WM_DFCOMPR[] = "WM_DFCOMPR";
inline constexpr char WM_DFCOMPRATERR[] = "WM_DFCOMPRATERR";
inline constexpr char WM_DFDEC[] = "WM_DFDEC";
inline constexpr char WM_DFECHA[] = "WM_DFECHA";
inline constexpr char WM_DFECPAG[] = "WM_DFECPAG";
inline constexpr char WM_DFVENTA[] = "WM_DFVENTA";
inline constexpr char WM_DTFCOMP[] = "WM_DTFCOMP";
inline constexpr char WM_DTFCOMPRA[] = "WM_DTFCOMPRA";
inline constexpr char WM_LCALCAS[] = "WM_LCALCAS";
inline constexpr char WM_LCALEX[] = "WM_LCALEX";
inline constexpr char WM_LESCASA[] = "WM_LESCASA";
inline constexpr char WM_LEXENT[] = "WM_LEXENT";
inline constexpr char WM_LPORCIG[] = "WM_LPORCIG";
inline constexpr char WM_LPORCIGUALES[] = "WM_LPORCIGUALES";
inline constexpr char WM_NACOSTO[] = "WM_NACOSTO";
inline constexpr char WM_NACOSTOCOMPRATERR[] = "WM_NACOSTOCOMPRATERR";
inline constexpr char WM_NADQGRA[] = "WM_NADQGRA";
inline constexpr char WM_NADQGRABADOS[] = "WM_NADQGRABADOS";
inline constexpr char WM_NADQSUP[] = "WM_NADQSUP";
inline constexpr char WM_NADQUI[] = "WM_NADQUI";
inline constexpr char WM_NANIOST[] = "WM_NANIOST";
inline constexpr char WM_NANIOSTERRENO[] = "WM_NANIOSTERRENO";
inline constexpr char WM_NANIOSTERR_1526[] = "WM_NANIOSTERR_1526";
inline constexpr char WM_NANIOS_[] = "WM_NANIOS_";
inline constexpr char WM_NANIOS_1526[] = "WM_NANIOS_1526";
inline constexpr char WM_NAUTILI[] = "WM_NAUTILI";
inline constexpr char WM_NAUTILIDADANIO[] = "WM_NAUTILIDADANIO";
inline constexpr char WM_NAUTILIDADANIOTERR[] = "WM_NAUTILIDADANIOTERR";
inline constexpr char WM_NAVALUO[] = "WM_NAVALUO";
inline constexpr char WM_NCACCOS[] = "WM_NCACCOS";
inline constexpr char WM_NCACCOSTOCOMPRA[] = "WM_NCACCOSTOCOMPRA";
inline constexpr char WM_NCACOST[] = "WM_NCACOST";
inline constexpr char WM_NCACOSTOCOMPRA[] = "WM_NCACOSTOCOMPRA";
inline constexpr char WM_NCACOSTOCOMPRACONST[] = "WM_NCACOSTOCOMPRACONST";
inline constexpr char WM_NCANDEP[] = "WM_NCANDEP";
inline constexpr char WM_NCANDEPCONST[] = "WM_NCANDEPCONST";
inline constexpr char WM_NCANIOS[] = "WM_NCANIOS";
inline constexpr char WM_NCANIOSCONST_1526[] = "WM_NCANIOSCONST_1526";
inline constexpr char WM_NCATCOS[] = "WM_NCATCOS";
inline constexpr char WM_NCATCOSTOCOMPRA[] = "WM_NCATCOSTOCOMPRA";
inline constexpr char WM_NCAUTIL[] = "WM_NCAUTIL";
inline constexpr char WM_NCAUTILIDADANIO[] = "WM_NCAUTILIDADANIO";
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
inline constexpr char WM_NCINPCCOMPRA[] = "WM_NCINPCCOMPRA";
inline constexpr char WM_NCINPCCOMPRACONST[] = "WM_NCINPCCOMPRACONST";
inline constexpr char WM_NCINPCV[] = "WM_NCINPCV";
inline constexpr char WM_NCINPCVENTA[] = "WM_NCINPCVENTA";
inline constexpr char WM_NCINPCVENTACONST[] = "WM_NCINPCVENTACONST";
inline constexpr char WM_NCMEJOR[] = "WM_NCMEJOR";
inline constexpr char WM_NCMEJORFACTORCONST_1530[] = "WM_NCMEJORFACTORCONST_1530";
inline constexpr char WM_NCOMP[] = "WM_NCOMP";
inline constexpr char WM_NCONSUP[] = "WM_NCONSUP";
inline constexpr char WM_NCONTRA[] = "WM_NCONTRA";
inline constexpr char WM_NCOSTOC[] = "WM_NCOSTOC";
inline constexpr char WM_NCOSTOCOMPRATERR_1533[] = "WM_NCOSTOCOMPRATERR_1533";
inline constexpr char WM_NCOSTOCOMPRA_1532[] = "WM_NCOSTOCOMPRA_1532";
inline constexpr char WM_NCTOACT[] = "WM_NCTOACT";
inline constexpr char WM_NCTOACTTERR_1534[] = "WM_NCTOACTTERR_1534";
inline constexpr char WM_NDEDACO[] = "WM_NDEDACO";
inline constexpr char WM_NDEDACONST[] = "WM_NDEDACONST";
inline constexpr char WM_NDEDACT[] = "WM_NDEDACT";
inline constexpr char WM_NDEDACT_1559[] = "WM_NDEDACT_1559";
inline constexpr char WM_NDEDATE[] = "WM_NDEDATE";
inline constexpr char WM_NDEDATERRENO[] = "WM_NDEDATERRENO";
inline constexpr char WM_NDIF[] = "WM_NDIF";
inline constexpr char WM_NENASUP[] = "WM_NENASUP";
inline constexpr char WM_NFACAJU[] = "WM_NFACAJU";
inline constexpr char WM_NFACAJUTERR[] = "WM_NFACAJUTERR";
inline constexpr char WM_NFACCAS[] = "WM_NFACCAS";
inline constexpr char WM_NFACINP[] = "WM_NFACINP";
inline constexpr char WM_NFACINPCTERR[] = "WM_NFACINPCTERR";
inline constexpr char WM_NIMPANU[] = "WM_NIMPANU";
inline constexpr char WM_NIMPANUAL[] = "WM_NIMPANUAL";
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
inline constexpr char WM_NPRECIT[] = "WM_NPRECIT";
inline constexpr char WM_NPRECITERRENOVENTA[] = "WM_NPRECITERRENOVENTA";
inline constexpr char WM_NSUPCON[] = "WM_NSUPCON";
inline constexpr char WM_NSUPCONS[] = "WM_NSUPCONS";
inline constexpr char WM_NSUPTER[] = "WM_NSUPTER";
inline constexpr char WM_NSUPTERR[] = "WM_NSUPTERR";
inline constexpr char WM_NTABAJU[] = "WM_NTABAJU";
inline constexpr char WM_NTABAJUSTE[] = "WM_NTABAJUSTE";
inline constexpr char WM_NTABISR[] = "WM_NTABISR";
inline constexpr char WM_NTAUTIL[] = "WM_NTAUTIL";
inline constexpr char WM_NTAUTILIDADANIO[] = "WM_NTAUTILIDADANIO";
inline constexpr char WM_NTCOSTO[] = "WM_NTCOSTO";
inline constexpr char WM_NTCOSTOCOMPRATERR_1533[] = "WM_NTCOSTOCOMPRATERR_1533";
inline constexpr char WM_NTCTOAC[] = "WM_NTCTOAC";
inline constexpr char WM_NTCTOACTTERR_1534[] = "WM_NTCTOACTTERR_1534";
inline constexpr char WM_NTDECLA[] = "WM_NTDECLA";
inline constexpr char WM_NTFACAJ[] = "WM_NTFACAJ";
inline constexpr char WM_NTFACAJUTERR[] = "WM_NTFACAJUTERR";
inline constexpr char WM_NTFACIN[] = "WM_NTFACIN";
inline constexpr char WM_NTFACINPCTERR[] = "WM_NTFACINPCTERR";
inline constexpr char WM_NTINPCC[] = "WM_NTINPCC";
inline constexpr char WM_NTINPCCOMPRA[] = "WM_NTINPCCOMPRA";
inline constexpr char WM_NTIPOCA[] = "WM_NTIPOCA";
inline constexpr char WM_NTMEJOR[] = "WM_NTMEJOR";
inline constexpr char WM_NTMEJORFACTORTERR_1527[] = "WM_NTMEJORFACTORTERR_1527";
inline constexpr char WM_NTOTALE[] = "WM_NTOTALE";
inline constexpr char WM_NTOTALEX[] = "WM_NTOTALEX";
inline constexpr char WM_NTOTIVA[] = "WM_NTOTIVA";
inline constexpr char WM_NTTCTOA[] = "WM_NTTCTOA";
inline constexpr char WM_NTTCTOAJUTOTAL[] = "WM_NTTCTOAJUTOTAL";
inline constexpr char WM_NUTILCO[] = "WM_NUTILCO";
inline constexpr char WM_NUTILCONSTRUCCION[] = "WM_NUTILCONSTRUCCION";
inline constexpr char WM_NUTILID[] = "WM_NUTILID";
inline constexpr char WM_NUTILIDAD_1560[] = "WM_NUTILIDAD_1560";
inline constexpr char WM_NUTILTE[] = "WM_NUTILTE";
inline constexpr char WM_NUTILTERRENO[] = "WM_NUTILTERRENO";
inline constexpr char WM_NVALUDI[] = "WM_NVALUDI";
inline constexpr char WM_NVEN[] = "WM_NVEN";
inline constexpr char WM_NVENEXE[] = "WM_NVENEXE";
inline constexpr char WM_NVENEXENTOS[] = "WM_NVENEXENTOS";
inline constexpr char WM_NVENGRA[] = "WM_NVENGRA";
inline constexpr char WM_NVENGRABADOS[] = "WM_NVENGRABADOS";
inline constexpr char WM_NVTAORI[] = "WM_NVTAORI";
inline constexpr char WNANIO[] = "WNANIO";
inline constexpr char WNART[] = "WNART";
inline constexpr char WNART26DIAS[] = "WNART26DIAS";
inline constexpr char WNART26TRANHOSPALIM[] = "WNART26TRANHOSPALIM";
inline constexpr char WNCANACT[] = "WNCANACT";
inline constexpr char WNCANTIDAD[] = "WNCANTIDAD";
inline constexpr char WNCOMPRA[] = "WNCOMPRA";
inline constexpr char WNCUOTA[] = "WNCUOTA";
inline constexpr char WNEXEDENTELIMITE[] = "WNEXEDENTELIMITE";
inline constexpr char WNFACT[] = "WNFACT";
inline constexpr char WNFIRMASART17[] = "WNFIRMASART17";
inline constexpr char WNIMARGINAL[] = "WNIMARGINAL";
inline constexpr char WNIMPART77[] = "WNIMPART77";
inline constexpr char WNIMPUESTO[] = "WNIMPUESTO";
inline constexpr char WNINGGRAV[] = "WNINGGRAV";
inline constexpr char WNINTERES[] = "WNINTERES";
inline constexpr char WNLIMITEINFERIOR[] = "WNLIMITEINFERIOR";
inline constexpr char WNMONTOART1[] = "WNMONTOART1";
inline constexpr char WNMONTOART10[] = "WNMONTOART10";
inline constexpr char WNMONTOART11[] = "WNMONTOART11";
inline constexpr char WNMONTOART12[] = "WNMONTOART12";
inline constexpr char WNMONTOART2[] = "WNMONTOART2";
inline constexpr char WNMONTOART6[] = "WNMONTOART6";
inline constexpr char WNMONTOART7[] = "WNMONTOART7";
inline constexpr char WNMONTOART77[] = "WNMONTOART77";
inline constexpr char WNMONTOART9[] = "WNMONTOART9";
inline constexpr char WNNETOART[] = "WNNETOART";
inline constexpr char WNNUMHOJASART16[] = "WNNUMHOJASART16";
inline constexpr char WNOTROCONC[] = "WNOTROCONC";
inline constexpr char WNOTROCONC1[] = "WNOTROCONC1";
inline constexpr char WNOTROCONC2[] = "WNOTROCONC2";
inline constexpr char WNPAGART13[] = "WNPAGART13";
inline constexpr char WNPAGART18[] = "WNPAGART18";
inline constexpr char WNPODERESART15[] = "WNPODERESART15";
inline constexpr char WNPORCENTAJE[] = "WNPORCENTAJE";
inline constexpr char WNTDOCTOART16[] = "WNTDOCTOART16";
inline constexpr char WNTOTAL[] = "WNTOTAL";
inline constexpr char WNTOTALART[] = "WNTOTALART";
inline constexpr char WNUNIDART6[] = "WNUNIDART6";
inline constexpr char WNVENTA[] = "WNVENTA";
inline constexpr char WVAR1[] = "WVAR1";
inline constexpr char WVAR2[] = "WVAR2";
inline constexpr char W_CDIRTRABAJO[] = "W_CDIRTRABAJO";
inline constexpr char W_CNOMBRE[] = "W_CNOMBRE";
inline constexpr char W_CNOMEMP[] = "W_CNOMEMP";
inline constexpr char W_NNUMNOTA[] = "W_NNUMNOTA";
inline constexpr char W_NSALMINZONA[] = "W_NSALMINZONA";

// Every name above, for the checks.
inline constexpr const char* kAllValueNames[] = {
    WACANT88,
    WAIMP83,
    WAIMP88,
    WBGRADDLG,
    WBGRADFOL,
    WCOTROCONC,
    WCVERSION,
    WDFFIN,
    WDFINI,
    WLADQUI83D,
    WLART,
    WLART14,
    WLART19,
    WLART20,
    WLART21,
    WLART3,
    WLART4,
    WLART5,
    WLART8,
    WLART83A,
    WLART83B,
    WLART83C,
    WLART83D,
    WLART9,
    WLFUERAART8,
    WLFUERANOTART,
    WLINICIOART9,
    WLINTERESART21,
    WLPMART15,
    WLPMART17,
    WLSALECALCULO,
    WLSETOMOEL10,
    WLSETOMOEL10CONST,
    WLSETOMOEL10TERR,
    WLSIMPLART8,
    WLSINVALORART16,
    WLSOCMERC12,
    WLTERR83D,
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
    WM_DCFCOMPRA,
    WM_DCFCOMPRACONST,
    WM_DENASUP,
    WM_DFCOMPR,
    WM_DFCOMPRATERR,
    WM_DFDEC,
    WM_DFECHA,
    WM_DFECPAG,
    WM_DFVENTA,
    WM_DTFCOMP,
    WM_DTFCOMPRA,
    WM_LCALCAS,
    WM_LCALEX,
    WM_LESCASA,
    WM_LEXENT,
    WM_LPORCIG,
    WM_LPORCIGUALES,
    WM_NACOSTO,
    WM_NACOSTOCOMPRATERR,
    WM_NADQGRA,
    WM_NADQGRABADOS,
    WM_NADQSUP,
    WM_NADQUI,
    WM_NANIOST,
    WM_NANIOSTERRENO,
    WM_NANIOSTERR_1526,
    WM_NANIOS_,
    WM_NANIOS_1526,
    WM_NAUTILI,
    WM_NAUTILIDADANIO,
    WM_NAUTILIDADANIOTERR,
    WM_NAVALUO,
    WM_NCACCOS,
    WM_NCACCOSTOCOMPRA,
    WM_NCACOST,
    WM_NCACOSTOCOMPRA,
    WM_NCACOSTOCOMPRACONST,
    WM_NCANDEP,
    WM_NCANDEPCONST,
    WM_NCANIOS,
    WM_NCANIOSCONST_1526,
    WM_NCATCOS,
    WM_NCATCOSTOCOMPRA,
    WM_NCAUTIL,
    WM_NCAUTILIDADANIO,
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
    WM_NCINPCCOMPRA,
    WM_NCINPCCOMPRACONST,
    WM_NCINPCV,
    WM_NCINPCVENTA,
    WM_NCINPCVENTACONST,
    WM_NCMEJOR,
    WM_NCMEJORFACTORCONST_1530,
    WM_NCOMP,
    WM_NCONSUP,
    WM_NCONTRA,
    WM_NCOSTOC,
    WM_NCOSTOCOMPRATERR_1533,
    WM_NCOSTOCOMPRA_1532,
    WM_NCTOACT,
    WM_NCTOACTTERR_1534,
    WM_NDEDACO,
    WM_NDEDACONST,
    WM_NDEDACT,
    WM_NDEDACT_1559,
    WM_NDEDATE,
    WM_NDEDATERRENO,
    WM_NDIF,
    WM_NENASUP,
    WM_NFACAJU,
    WM_NFACAJUTERR,
    WM_NFACCAS,
    WM_NFACINP,
    WM_NFACINPCTERR,
    WM_NIMPANU,
    WM_NIMPANUAL,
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
    WM_NPRECIT,
    WM_NPRECITERRENOVENTA,
    WM_NSUPCON,
    WM_NSUPCONS,
    WM_NSUPTER,
    WM_NSUPTERR,
    WM_NTABAJU,
    WM_NTABAJUSTE,
    WM_NTABISR,
    WM_NTAUTIL,
    WM_NTAUTILIDADANIO,
    WM_NTCOSTO,
    WM_NTCOSTOCOMPRATERR_1533,
    WM_NTCTOAC,
    WM_NTCTOACTTERR_1534,
    WM_NTDECLA,
    WM_NTFACAJ,
    WM_NTFACAJUTERR,
    WM_NTFACIN,
    WM_NTFACINPCTERR,
    WM_NTINPCC,
    WM_NTINPCCOMPRA,
    WM_NTIPOCA,
    WM_NTMEJOR,
    WM_NTMEJORFACTORTERR_1527,
    WM_NTOTALE,
    WM_NTOTALEX,
    WM_NTOTIVA,
    WM_NTTCTOA,
    WM_NTTCTOAJUTOTAL,
    WM_NUTILCO,
    WM_NUTILCONSTRUCCION,
    WM_NUTILID,
    WM_NUTILIDAD_1560,
    WM_NUTILTE,
    WM_NUTILTERRENO,
    WM_NVALUDI,
    WM_NVEN,
    WM_NVENEXE,
    WM_NVENEXENTOS,
    WM_NVENGRA,
    WM_NVENGRABADOS,
    WM_NVTAORI,
    WNANIO,
    WNART,
    WNART26DIAS,
    WNART26TRANHOSPALIM,
    WNCANACT,
    WNCANTIDAD,
    WNCOMPRA,
    WNCUOTA,
    WNEXEDENTELIMITE,
    WNFACT,
    WNFIRMASART17,
    WNIMARGINAL,
    WNIMPART77,
    WNIMPUESTO,
    WNINGGRAV,
    WNINTERES,
    WNLIMITEINFERIOR,
    WNMONTOART1,
    WNMONTOART10,
    WNMONTOART11,
    WNMONTOART12,
    WNMONTOART2,
    WNMONTOART6,
    WNMONTOART7,
    WNMONTOART77,
    WNMONTOART9,
    WNNETOART,
    WNNUMHOJASART16,
    WNOTROCONC,
    WNOTROCONC1,
    WNOTROCONC2,
    WNPAGART13,
    WNPAGART18,
    WNPODERESART15,
    WNPORCENTAJE,
    WNTDOCTOART16,
    WNTOTAL,
    WNTOTALART,
    WNUNIDART6,
    WNVENTA,
    WVAR1,
    WVAR2,
    W_CDIRTRABAJO,
    W_CNOMBRE,
    W_CNOMEMP,
    W_NNUMNOTA,
    W_NSALMINZONA,
};

}  // namespace vadrel::names
