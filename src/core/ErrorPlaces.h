// The location codes of the error reporter: one number for each place of the
// program that reports a run-time failure, so that Ignore in the error box
// silences repeats of that place only, and the last field of error.txt says
// where the failure happened. Look a code up here.
//
// A code reads F0WWPP: F the folder (1 core, 2 ledger, 3 holdings, 4 board,
// 5 import, 6 main, 7 online), WW the window or concern within it, PP the
// place. The main window's start-up is 0. Codes are stable: a place that goes
// away leaves its number unused, and a new place takes the next free number
// of its window.
#pragma once

namespace ErrorPlace {

enum : int {
    // The main window's start-up (Principal Form_Load), every step of it.
    StartupLoad = 0,

    // core: the login window form4
    LoginList = 100101,          // Listar: the users and the remembered login
    LoginEnter = 100102,         // Entrar_Click: the password check and the login
    LoginNewUser = 100103,       // nuevo_usuario_Click: the new-user dialog
    LoginDefaultUser = 100104,   // PredeUser_Click: the default user remembered
    LoginRemember = 100105,      // Label1_Click: "Predeterminar Clave"
    // core: the new-user dialog NewUser
    NewUserAccept = 100201,      // Aceptar_Click
    // core: the user data window DatosUsuario
    UserDataLoad = 100301,       // its load: the stored mail settings
    UserDataSave = 100302,       // Guardar
    UserDataSignup = 100303,     // AbrirAlta: the provider's sign-up page
    // core: the folder picker Examinar
    FolderDrive = 100401,        // Drive1_Change
    // core: the add-company dialog AddEmpresa
    AddCompanyAccept = 100501,   // Aceptar_Click
    // core: the company purge DepuraCotiza
    PurgeRun = 100601,           // Depurar_Click

    // ledger: the part Comprar and Vender share
    TradeBrokers = 200101,       // cargar_operadores: the broker list
    TradeCommissions = 200102,   // Cargar_comisiones: the broker's scale
    TradeBrokersEditor = 200103, // the brokers editor opened from the dialog
    // ledger: the operations history Historico
    HistoryCommand = 200201,     // Command1_Click: the button bar (but for the tax export)
    HistoryBefore2006 = 200202,  // Command2_Click: the operations before 2006
    HistoryFilter = 200203,      // Filtro_Click: the company filter
    TaxExport = 200204,          // ExportarRenta: the tax-return export ("Renta 2007")
    HistoryDeleteAll = 200205,   // BorrarTodo_Click
    HistoryOrder = 200206,       // Option1: the order of the list
    HistoryDelete = 200207,      // Borrar_Click: one row deleted
    HistoryEdit = 200208,        // Editar_Click: one row edited
    HistoryLoad = 200209,        // Form_Load
    HistoryPortfolio = 200210,   // the portfolio series rebuilt after a change in the history
    // ledger: the buy dialog Comprar
    BuyLoad = 200301,            // Form_Load: the companies
    BuyAccept = 200302,          // Aceptar_Click: the buy posted
    // ledger: the sell dialog Vender
    SellLoad = 200401,           // Form_Load: the holdings
    SellPurchases = 200402,      // VerCompras: the purchases of the holding
    SellAccept = 200403,         // Aceptar_Click: the sale posted
    // ledger: the operation editor ModifHistorico
    OperationEditAccept = 200501, // Aceptar_Click
    OperationEditLoad = 200502,  // Form_Load
    // ledger: the brokers editor operadoresform
    BrokersLoad = 200601,        // its load: the broker list
    BrokersList = 200602,        // List1_Click: a broker chosen
    BrokersScale = 200603,       // Cargar_comisiones: the broker's scale
    BrokersSave = 200604,        // Label3_Click: the scale saved
    BrokersName = 200605,        // Enter in Text1: a broker added
    BrokersMenu = 200606,        // menu_operador_Click: a broker deleted

    // holdings: the holdings window tolvena11
    HoldingsReport = 300101,     // html_Click: the HTML report
    HoldingsLoad = 300102,       // Form_Load
    HoldingsRefill = 300103,     // the list filled again after a window over it closed
    HoldingsImport = 300104,     // Importa_Click: the access code and the statement import
    HoldingsOrder = 300105,      // SSOption1..6, Euros, pesetas: order and currency
    HoldingsSeries = 300106,     // generar_valor_tolvena: the portfolio series from a query
    // holdings: the holding editor ModifTolvena
    HoldingEditLoad = 300201,    // Form_Load
    HoldingEditSave = 300202,    // GrabarTitulos
    HoldingEditDelete = 300203,  // Eliminar_Click

    // board: the quotes board Cotizaciones
    BoardTab = 400101,           // pestana_Click: the tabs
    BoardHeader = 400102,        // Titulo_Click: a column header
    BoardSortOption = 400103,    // Option2_Click
    BoardSortDescending = 400104, // Check1_Click
    BoardValues = 400105,        // Valores_Change
    BoardOrder = 400106,         // Ordenar_Change
    BoardDescending = 400107,    // desc_Change
    BoardInterval = 400108,      // Intervalo_Change
    BoardDate = 400109,          // Text1_Change: the day shown
    BoardPrevious = 400110,      // Command1_Click: the day before
    BoardNext = 400111,          // Command2_Click: the day after
    BoardTimer = 400112,         // Timer1_Timer: the date debounce
    BoardAddCompany = 400113,    // AddVal_Click
    BoardClose = 400114,         // cerrar_Click
    BoardMinimize = 400115,      // minimizar_Click
    BoardLabel6 = 400116,        // Label6_Click: as menu_seleccionar_Click
    BoardMenuSelect = 400117,    // menu_seleccionar_Click
    BoardMenuLast = 400118,      // menu_ultimo_Click
    BoardMenuInterval = 400119,  // menu_intervalo_Click
    BoardLoad = 400120,          // Form_Load
    BoardRowCompany = 400121,    // Valor_Click: a row's company

    // import: the file import Importar
    FileImportAccept = 500101,   // Aceptar1_Click, or Enter in the folder box
    FileImportLabel6 = 500102,   // Label6_Click
    FileImportLabel7 = 500103,   // Label7_Click: the mail check
    FileImportLabel8 = 500104,   // Label8_Click
    FileImportLabel9 = 500105,   // Label9_Click
    FileImportLabel12 = 500106,  // Label12_Click: the full history download
    FileImportLabel13 = 500107,  // Label13_Click
    FileImportLoad = 500108,     // Form_Load
    FileImportUnload = 500109,   // Form_Unload
    FileImportDays = 500110,     // the days of the folder that could not be stored
    // import: the mail check ImportCorreo
    MailCheck = 500201,          // cmdCheckMail_Click, or Enter in the password box
    MailClose = 500202,          // cerrar_Click
    MailArrival = 500203,        // Winsock1_DataArrival
    MailSocketError = 500204,    // Winsock1_Error
    MailWait = 500205,           // waitTimer_Timer
    MailLoad = 500206,           // Form_Load
    MailTls = 500207,            // the TLS hand-over after STLS
    MailWholeCheck = 500208,     // checkTimer_Timer: the time of a whole check
    // import: the statement import ImportarOp
    StatementCommand1 = 500301,  // Command1_Click: the folder picker
    StatementCommand2 = 500302,  // Command2_Click
    StatementCommand3 = 500303,  // Command3_Click
    StatementAddCompany = 500304, // AddEmpresa_Click
    StatementCompany = 500305,   // Valor_Click: the company code looked up
    StatementLoad = 500306,      // Form_Load
    // import: the web download Importinet
    WebDownloadStart = 500401,   // Command1_Click
    WebDownloadCancel = 500402,  // Command2_Click
    WebDownloadLoad = 500403,    // Form_Load
    WebDownloadDay = 500404,     // one downloaded day stored

    // main: the main window Principal, its activation and close
    ActivateRefresh = 600101,    // Form_Activate: the shared objects renewed
    FirstChart = 600102,         // Form_Activate: the first company charted
    ShowLogin = 600103,          // Form_Activate: the login window shown
    ApplyUserSettings = 600104,  // Form_Activate: Cargar_configuracion
    SaveUserSettings = 600105,   // Form_QueryUnload, Titulo_DblClick: the user's settings stored
    CloseWindow = 600106,        // the window closing
    // main: the main window's chart controls
    OnlineTimer = 600201,        // Timer1_Timer: the online indicator
    CompanyBox = 600202,         // Text1_Change: the company charted
    SeriesBox = 600203,          // Valores_Click
    SeriesChecks = 600204,       // Check2_Click
    CandleBox = 600205,          // Candle_Click
    TradeMarksBox = 600206,      // MostrarOperaciones_Click
    LowerTab = 600207,           // Pestanas_Click: the lower tabs
    // main: the chart
    ChartDraw = 600301,          // DibujarGrafica: the chart drawn
    ChartTradeMarks = 600302,    // DibujarGrafica: the operation marks
    ZoomIn = 600303,             // Lupa_Mas_Click
    ZoomOut = 600304,            // Lupa_menos_Click
    LogScale = 600305,           // Logaritmica_Click
    ChartDrop = 600306,          // Image1_DragDrop
    MeasureDown = 600307,        // Picture1_MouseDown
    MeasureMove = 600308,        // Picture1_MouseMove
    MeasureUp = 600309,          // Picture1_MouseUp
    // main: the company and its notes
    FavouriteButton = 600401,    // Boton_Favorito_Click
    WatchAdd = 600402,           // menu_add_faboritos_Click
    WatchRemove = 600403,        // menu_quitar_faboritos_Click
    WatchState = 600404,         // PonerQuitarF: the watch-list buttons
    NoteLoad = 600405,           // CargarComentario
    NoteSave = 600406,           // GrabarComentario
    // main: the security lists and the search
    CategoryPrevious = 600501,   // AnteriorCategoria
    CategoryNext = 600502,       // SiguienteCategoria
    SearchEnter = 600503,        // buscar_KeyPress: Enter in the search box
    SearchChange = 600504,       // buscar_Change
    ListMenu = 600505,           // the menu "Ver Valores", any entry
    ListClick = 600506,          // List1_Click: a company chosen in the list
    ListMode = 600507,           // the entries of a list mode
    GlobalCategories = 600508,   // menu_categorias_Globales_Click
    PersonalCategories = 600509, // menu_categorias_personales_Click
    // main: the menus and buttons of the window's frame
    TolvenaButton = 600601,      // bTolvena_Click
    OpenQuotesBoard = 600602,    // menu_cotizaciones_Click
    OpenImport = 600603,         // menu_importar_Click
    Suggest = 600604,            // Sugiere_Click
    OpenAbout = 600605,          // acerca_de_Click
    OpenBuy = 600606,            // menu_comprar_Click
    OpenSell = 600607,           // menu_vender_Click
    BuySellButton = 600608,      // CompraVen_Click
    InformationSite = 600609,    // Invertia_Click
    ExchangeSite = 600610,       // BolsaMadrid_Click
    ProgramSite = 600611,        // laWEB_Click
    CorrectQuotes = 600612,      // CorregirCotizaciones_Click
    HolderButton = 600613,       // titular_Click
    TitleDoubleClick = 600614,   // Titulo_DblClick: the login again
    ActionMenu = 600615,         // the chart title's action menu, any entry
    // main: the lower tabs
    TabNameBox = 600701,         // Pesta_Change
    TabDoubleClick = 600702,     // Pestanas_DblClick
    // main: the news tab
    NewsFetch = 600801,          // Yahoo_Click
    NewsBox = 600802,            // Yahoono_Click
    NewsOpen = 600803,           // YahooNoticias_DblClick
    // main: the quote history hook Tiker
    HookText = 600901,           // Tiker_Change
    HookBatch = 600902,          // Command1_Click
    HookWait = 600903,           // EsperaTiker_Timer
    // main: the about box acercade
    AboutLink = 601001,          // TolvenaPelmaro_Click
    // main: the chat tab
    ChatConnected = 601101,      // Winsock1_Connect
    ChatClosed = 601102,         // Winsock1_Close
    ChatEnter = 601103,          // EntrarAlChat_Click
    ChatNick = 601104,           // Enter in Nickchat
    ChatKey = 601105,            // Charla_KeyUp: a line typed

    // online: the chat connection
    ChatSocketConnected = 700101, // the connection made
    ChatSocketRead = 700102,     // bytes received
    ChatSocketState = 700103,    // the connection's state changed
    ChatSocketQuiet = 700104,    // the quiet timer
};

} // namespace ErrorPlace
