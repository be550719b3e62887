// Named ids of the program's resources: string-table entries, commands, menus and toolbar, dialogs and
// their controls, cursors, bitmaps, timers, private window messages and context-help numbers.
//
// Naming: IDS_ string-table entries, ID_ commands (and status-bar panes), IDR_ shared resources (menu,
// toolbar, accelerators, icon), IDD_ dialog templates, IDC_ dialog controls, IDC_CURSOR_ cursors, IDB_
// bitmaps, IDT_ timers, HID_ help numbers. A command's status-bar prompt and tool tip are the string-table
// entry with the command's own id.
//
// Standard C++ only: included by the core and the GUI alike.
#pragma once

#include <cstdint>
#include <string_view>

// ---------------------------------------------------------------------------------------------------
// Shared resources
// ---------------------------------------------------------------------------------------------------

// Main frame: window title string, menu shown without a diagram window, toolbar, accelerator table, icon.
inline constexpr unsigned IDR_MAINFRAME = 128;
// Document template: description string and the menu shown while a diagram window is active.
inline constexpr unsigned IDR_QUARNTYPE = 129;
// The diagram view's context menus; its sub-menus by index.
inline constexpr unsigned IDR_CONTEXT_MENU = 156;
inline constexpr int QN_CONTEXT_SUBMENU_GENERAL = 0;
inline constexpr int QN_CONTEXT_SUBMENU_FIELD_CODES = 1;  // header and footer field codes
inline constexpr int QN_CONTEXT_SUBMENU_STRATUM = 2;
// Field-code menu of the new-stratum numbering page (its first sub-menu).
inline constexpr unsigned IDR_NEW_STRATUM_CODES_MENU = 157;

// Number of entries of the recent-file list.
inline constexpr int QN_RECENT_FILE_COUNT = 4;

// ---------------------------------------------------------------------------------------------------
// String-table entries
// ---------------------------------------------------------------------------------------------------

inline constexpr unsigned IDS_MAINFRAME_TITLE = 128;     // "Quarnel"
inline constexpr unsigned IDS_DOCUMENT_TEMPLATE = 129;   // "\nQuarn\nQuarn\nQuarn Files (*.qn)\n.QN\n..."

inline constexpr unsigned IDS_FIND_CAPTION = 146;        // "Find"
inline constexpr unsigned IDS_FIND_WHAT = 147;           // "Find what:"
inline constexpr unsigned IDS_FIND_FROM_WHAT = 148;      // "Find "From" what:"

inline constexpr unsigned IDS_CLOCK_TIME_FORMAT = 150;   // "%I:%M %p"
inline constexpr unsigned IDS_CLOCK_DATE_FORMAT = 151;   // "%m/%d/%y"
inline constexpr unsigned IDS_LEVEL_POSITION = 152;      // "Level : %lu  Position : %lu"
inline constexpr unsigned IDS_PROGRESS_IMPORT_STRATA = 153;
inline constexpr unsigned IDS_PROGRESS_IMPORT_RELATIONS = 154;
inline constexpr unsigned IDS_PROGRESS_EXPORT = 156;
inline constexpr unsigned IDS_DEFAULT_STRATUM_LABEL = 158;  // "stratum"
inline constexpr unsigned IDS_DESKTOP_COMMENT = 159;        // the desktop entry's description of the program

// Settings store.
inline constexpr unsigned IDS_REGISTRY_KEY = 500;
inline constexpr unsigned IDS_SECTION_COLORS = 501;
inline constexpr unsigned IDS_SECTION_LAYOUT = 502;
inline constexpr unsigned IDS_SECTION_DIAGRAM_SETTINGS = 503;
inline constexpr unsigned IDS_VALUE_POSITIONS = 508;
inline constexpr unsigned IDS_VALUE_LEVELS = 509;
inline constexpr unsigned IDS_VALUE_GRID = 510;
inline constexpr unsigned IDS_VALUE_RELATION_DIRECTION = 511;
inline constexpr unsigned IDS_VALUE_3DLOOK = 512;
inline constexpr unsigned IDS_VALUE_FONT = 513;
inline constexpr unsigned IDS_VALUE_FRAME_POS = 514;
inline constexpr unsigned IDS_VALUE_FRAME_ICONIC = 515;
inline constexpr unsigned IDS_VALUE_FRAME_MAXIMIZED = 516;  // "MDIFrameIsMaximazed"

// File-dialog filters: description, then pattern.
inline constexpr unsigned IDS_FILTER_LST = 1000;
inline constexpr unsigned IDS_FILTER_LST_PATTERN = 1001;
inline constexpr unsigned IDS_FILTER_EMF = 1002;
inline constexpr unsigned IDS_FILTER_EMF_PATTERN = 1003;
inline constexpr unsigned IDS_FILTER_WMF = 1004;
inline constexpr unsigned IDS_FILTER_WMF_PATTERN = 1005;
inline constexpr unsigned IDS_FILTER_BMP = 1006;
inline constexpr unsigned IDS_FILTER_BMP_PATTERN = 1007;

// Import. The failure prompt is also the help id of its message boxes.
inline constexpr unsigned IDS_IMPORT_FAILED = 1900;        // "Failed to import from the diagram %1."
inline constexpr unsigned IDS_IMPORT_TITLE = 1901;
inline constexpr unsigned IDS_IMPORT_LOOK_IN = 1902;
inline constexpr unsigned IDS_IMPORT_FILE_NAME = 1903;
inline constexpr unsigned IDS_IMPORT_FILE_TYPE = 1904;
inline constexpr unsigned IDS_IMPORT_OK = 1905;
inline constexpr unsigned IDS_IMPORT_CANCEL = 1906;
inline constexpr unsigned IDS_IMPORT_UNKNOWN_FORMAT = 1907;  // "Unidentified file format."

// Export. The failure prompt is also the help id of its message boxes.
inline constexpr unsigned IDS_EXPORT_NO_VIEW = 2000;
inline constexpr unsigned IDS_EXPORT_EMPTY_DIAGRAM = 2001;
inline constexpr unsigned IDS_EXPORT_EMF_FAILED = 2002;
inline constexpr unsigned IDS_EXPORT_FAILED = 2003;        // "Failed to export the diagram to %1."
inline constexpr unsigned IDS_EXPORT_WMF_FAILED = 2004;
inline constexpr unsigned IDS_EXPORT_BMP_FAILED = 2005;
inline constexpr unsigned IDS_EXPORT_DIB_FAILED = 2006;
inline constexpr unsigned IDS_EXPORT_TITLE = 2007;
inline constexpr unsigned IDS_EXPORT_LOOK_IN = 2008;
inline constexpr unsigned IDS_EXPORT_FILE_NAME = 2009;
inline constexpr unsigned IDS_EXPORT_FILE_TYPE = 2010;
inline constexpr unsigned IDS_EXPORT_OK = 2011;
inline constexpr unsigned IDS_EXPORT_CANCEL = 2012;

// Details of a failed file operation.
inline constexpr unsigned IDS_FILE_DETAIL_ARCHIVE_GENERIC = 2100;
inline constexpr unsigned IDS_FILE_DETAIL_BAD_FORMAT = 2101;
inline constexpr unsigned IDS_FILE_DETAIL_READ_ONLY_ARCHIVE = 2102;
inline constexpr unsigned IDS_FILE_DETAIL_WRITE_ONLY_ARCHIVE = 2103;
inline constexpr unsigned IDS_FILE_DETAIL_END_OF_FILE = 2104;
inline constexpr unsigned IDS_FILE_DETAIL_FILE_GENERIC = 2105;
inline constexpr unsigned IDS_FILE_DETAIL_NOT_FOUND = 2106;
inline constexpr unsigned IDS_FILE_DETAIL_DISK_FULL = 2107;
inline constexpr unsigned IDS_FILE_DETAIL_ACCESS_READING = 2108;
inline constexpr unsigned IDS_FILE_DETAIL_ACCESS_SAVING = 2109;

// Undo texts.
inline constexpr unsigned IDS_UNDO_CREATE_STRATUM = 2201;
inline constexpr unsigned IDS_UNDO_DELETE_STRATUM = 2202;
inline constexpr unsigned IDS_UNDO_MOVE_STRATUM = 2203;
inline constexpr unsigned IDS_UNDO_MODIFY_STRATUM = 2204;
inline constexpr unsigned IDS_UNDO_SPLIT_STRATUM = 2205;
inline constexpr unsigned IDS_UNDO_MODIFY_EQUAL_STRATA = 2206;
inline constexpr unsigned IDS_UNDO_CREATE_RELATION = 2207;
inline constexpr unsigned IDS_UNDO_DELETE_RELATION = 2208;
inline constexpr unsigned IDS_UNDO_DELETE_ALL_RELATIONS = 2209;
inline constexpr unsigned IDS_UNDO_CLEAR_RELATION = 2210;
inline constexpr unsigned IDS_UNDO_CLEAR_ALL_RELATIONS = 2211;
inline constexpr unsigned IDS_UNDO_FILL_RELATION = 2212;
inline constexpr unsigned IDS_UNDO_FILL_ALL_RELATIONS = 2213;
inline constexpr unsigned IDS_UNDO_MERGE_ALL_RELATIONS = 2214;
inline constexpr unsigned IDS_UNDO_MERGE_LATER = 2215;
inline constexpr unsigned IDS_UNDO_MERGE_EARLIER = 2216;
inline constexpr unsigned IDS_UNDO_SPLIT_LATER = 2217;
inline constexpr unsigned IDS_UNDO_SPLIT_EARLIER = 2218;
inline constexpr unsigned IDS_UNDO_DELETE_CON_GROUP = 2219;
inline constexpr unsigned IDS_UNDO_MODIFY_CON_GROUP = 2220;
inline constexpr unsigned IDS_UNDO_CREATE_DUMMY = 2221;
inline constexpr unsigned IDS_UNDO_DELETE_DUMMY = 2222;
inline constexpr unsigned IDS_UNDO_MOVE_DUMMY = 2223;

// Undo and redo failures; their message boxes carry the help id below.
inline constexpr unsigned IDS_UNDO_FAILED = 2401;
inline constexpr unsigned IDS_REDO_FAILED = 2402;
inline constexpr unsigned HID_MSG_UNDO_REDO_FAILED = 2400;

// Page setup.
inline constexpr unsigned IDS_SECTION_PAGE_SETUP = 5000;   // also the page-setup sheet's caption
inline constexpr unsigned IDS_PAGE_FIELD_CODES = 5001;     // the header/footer codes, one per line
inline constexpr unsigned IDS_UNIT_INCH = 5003;
inline constexpr unsigned IDS_UNIT_CENTIMETRE = 5005;
inline constexpr unsigned IDS_UNIT_MILLIMETRE = 5006;
inline constexpr unsigned IDS_VALUE_TOP_MARGIN = 5007;
inline constexpr unsigned IDS_VALUE_BOTTOM_MARGIN = 5008;
inline constexpr unsigned IDS_VALUE_LEFT_MARGIN = 5009;
inline constexpr unsigned IDS_VALUE_RIGHT_MARGIN = 5010;
inline constexpr unsigned IDS_VALUE_HEADER_INDENT = 5011;
inline constexpr unsigned IDS_VALUE_FOOTER_INDENT = 5012;
inline constexpr unsigned IDS_VALUE_HEADER_TEXT = 5013;    // "File &f"
inline constexpr unsigned IDS_VALUE_FOOTER_TEXT = 5014;    // "page &p of &n"
inline constexpr unsigned IDS_VALUE_HEADER_ALIGN = 5015;
inline constexpr unsigned IDS_VALUE_FOOTER_ALIGN = 5016;
inline constexpr unsigned IDS_VALUE_HEADER_FONT = 5017;
inline constexpr unsigned IDS_VALUE_FOOTER_FONT = 5018;
inline constexpr unsigned IDS_VALUE_LAYOUT_ALIGN = 5019;
inline constexpr unsigned IDS_SAMPLE_FILE_NAME = 5020;     // "<filename>"
inline constexpr unsigned IDS_SAMPLE_PAGE_NUMBER = 5021;   // "1"

// Printing messages; each is also the help id of its message box.
inline constexpr unsigned IDS_PRINT_NO_PRINTER = 5100;
inline constexpr unsigned IDS_PRINT_FAILED = 5101;          // %1 the printer
inline constexpr unsigned IDS_PRINT_UNKNOWN_PRINTER = 5102; // %1 the name asked for
inline constexpr unsigned IDS_PRINT_MANY_PAGES = 5103;      // %1 the page count
inline constexpr unsigned IDS_PRINT_NO_ROOM = 5104;         // %1 the paper, %2 x %3 its size in cm
inline constexpr unsigned IDS_PRINT_NO_DEFAULT_PRINTER = 5105;
inline constexpr unsigned IDS_PRINT_NO_PRINTER_DIRECT = 5106;  // -p and the print request: no dialog

// Diagram settings.
inline constexpr unsigned IDS_VALUE_CROSSINGS_REDUCTION = 6000;  // followed by "_%d" of the pass
inline constexpr unsigned IDS_VALUE_CROSSINGS_PASSES = 6001;
inline constexpr unsigned IDS_VALUE_REDUCE_RELATIONS = 6002;
inline constexpr unsigned IDS_VALUE_HORZ_PLACEMENT = 6003;
inline constexpr unsigned IDS_VALUE_LEVEL_INCREMENT = 6004;
inline constexpr unsigned IDS_VALUE_MERGE_RELATIONS = 6005;
inline constexpr unsigned IDS_VALUE_MAX_LEVEL_HEIGHT = 6007;
inline constexpr unsigned IDS_VALUE_MIN_LEVEL_HEIGHT = 6008;
inline constexpr unsigned IDS_VALUE_MAX_STRATA_IN_LEVEL = 6009;
inline constexpr unsigned IDS_VALUE_MIN_STRATA_IN_LEVEL = 6010;
inline constexpr unsigned IDS_VALUE_CONCENTRATE = 6011;
inline constexpr unsigned IDS_VALUE_INSERT_LEVEL = 6012;
inline constexpr unsigned IDS_VALUE_TOP_LEVEL_CARD = 6013;
inline constexpr unsigned IDS_VALUE_BOTTOM_LEVEL_CARD = 6014;
inline constexpr unsigned IDS_VALUE_CONCENTRATE_CARD = 6015;
inline constexpr unsigned IDS_HEURISTICS_PASS = 6016;      // column header "Pass"
inline constexpr unsigned IDS_HEURISTICS_HEURISTIC = 6017; // column header "Heuristic"
inline constexpr unsigned IDS_HEURISTIC_BARYCENTER = 6018;
inline constexpr unsigned IDS_HEURISTIC_MEDIAN = 6019;
inline constexpr unsigned IDS_HEURISTIC_BARYMEDIAN = 6020;
inline constexpr unsigned IDS_HEURISTIC_MEDIANBARY = 6021;
inline constexpr unsigned IDS_VALUE_NEW_LABEL = 6022;
inline constexpr unsigned IDS_VALUE_NEW_COMMENT = 6023;
inline constexpr unsigned IDS_VALUE_NEW_VALUE = 6024;
inline constexpr unsigned IDS_VALUE_NEW_VALUE_STEP = 6025;
inline constexpr unsigned IDS_DIAGRAM_SETTINGS_CAPTION = 6026;

// Menu texts set by update handlers; the dummy tool tip's ellipsis and link word.
inline constexpr unsigned IDS_MENU_UNDO = 34000;           // "&Undo", then a tab and the undo text
inline constexpr unsigned IDS_MENU_CANNOT_UNDO = 34001;
inline constexpr unsigned IDS_MENU_REDO = 34002;
inline constexpr unsigned IDS_MENU_CANNOT_REDO = 34003;
inline constexpr unsigned IDS_MENU_DELETE_STRATUM = 34004;
inline constexpr unsigned IDS_MENU_DELETE_RELATION = 34005;
inline constexpr unsigned IDS_TIP_ELLIPSIS = 34006;
inline constexpr unsigned IDS_TIP_IS_LATER_THAN = 34007;

// Colours dialog: categories, items (also the value names of the "Colors" section), sample labels.
inline constexpr unsigned IDS_COLOR_CAT_DIAGRAM = 35000;   // also the background colour's value name
inline constexpr unsigned IDS_COLOR_CAT_STRATUM = 35001;
inline constexpr unsigned IDS_COLOR_CAT_RELATION = 35002;
inline constexpr unsigned IDS_COLOR_STRATUM_RECT = 35003;
inline constexpr unsigned IDS_COLOR_SEL_STRATUM_RECT = 35004;
inline constexpr unsigned IDS_COLOR_LABEL_TEXT = 35006;
inline constexpr unsigned IDS_COLOR_SEL_LABEL_TEXT = 35007;
inline constexpr unsigned IDS_COLOR_RELATION = 35008;
inline constexpr unsigned IDS_COLOR_SEL_RELATION = 35009;
inline constexpr unsigned IDS_COLOR_CON_LABEL = 35010;
inline constexpr unsigned IDS_COLOR_SEL_CON_LABEL = 35011;
inline constexpr unsigned IDS_COLOR_GRID = 35012;
inline constexpr unsigned IDS_COLOR_BACKGROUND = 35013;    // item name only; stored under 35000
inline constexpr unsigned IDS_COLOR_STRATUM_BACK = 35014;
inline constexpr unsigned IDS_COLOR_SEL_STRATUM_BACK = 35015;
inline constexpr unsigned IDS_COLOR_SAMPLE_STRATUM1 = 35016;
inline constexpr unsigned IDS_COLOR_SAMPLE_STRATUM2 = 35017;
inline constexpr unsigned IDS_COLOR_SAMPLE_STRATUM3 = 35018;
inline constexpr unsigned IDS_COLOR_SAMPLE_GROUP = 35019;

// Editing errors and questions.
inline constexpr unsigned IDS_ERR_RELATION_LATER_EXISTS = 40000;
inline constexpr unsigned IDS_ERR_REFLEXIVE = 40001;
inline constexpr unsigned IDS_ERR_RELATION_EARLIER_EXISTS = 40002;
inline constexpr unsigned IDS_ERR_CONTEMPORARY_EXISTS = 40003;
inline constexpr unsigned IDS_ERR_REVERSE_LATER_EXISTS = 40004;
inline constexpr unsigned IDS_ERR_REVERSE_EARLIER_EXISTS = 40005;
inline constexpr unsigned IDS_ERR_SELECT_FROM = 40006;
inline constexpr unsigned IDS_ERR_SELECT_TO = 40007;
inline constexpr unsigned IDS_ERR_RELATION_TYPE_UNDEFINED = 40008;
inline constexpr unsigned IDS_ERR_REFLEXIVE_SELECT_OTHER = 40009;
inline constexpr unsigned IDS_ERR_IMPORT_RELATION_ENDS = 40012;
inline constexpr unsigned IDS_ERR_IMPORT_ERRORS = 40013;
inline constexpr unsigned IDS_ERR_IMPORT_STRATUM_NOT_FOUND = 40015;
inline constexpr unsigned IDS_ERR_CYCLE = 40016;
inline constexpr unsigned IDS_ASK_INSERT_AFTER_CHAIN = 40022;
inline constexpr unsigned IDS_ASK_NEW_SECOND_STRATUM = 40023;
inline constexpr unsigned IDS_ERR_INSERT_CHAINED = 40024;
inline constexpr unsigned IDS_ERR_SAME_LEVEL_NOT_NEIGHBOURS = 40025;

// Cycle sentences (printf-style, two %s) and the import's stratum failure.
inline constexpr unsigned IDS_CYCLE_LATER = 45001;
inline constexpr unsigned IDS_CYCLE_CONTEMPORARY = 45003;
inline constexpr unsigned IDS_CYCLE_EQUAL = 45004;
inline constexpr unsigned IDS_ERR_IMPORT_STRATUM_FAILED = 45005;

// Framework texts.
inline constexpr unsigned IDS_APP_TITLE = 57344;           // the application name, "Varnix"
inline constexpr unsigned IDS_IDLE_MESSAGE = 57345;        // the status bar's idle text, "For Help, press F1"
inline constexpr unsigned IDS_FILTER_ALL_FILES = 61442;
inline constexpr unsigned IDS_FAILED_TO_OPEN_DOC = 61697;
inline constexpr unsigned IDS_FAILED_TO_SAVE_DOC = 61698;
inline constexpr unsigned IDS_ASK_TO_SAVE = 61699;         // "Save changes to %1?", also its help id
inline constexpr unsigned IDS_FAILED_MEMORY_ALLOC = 61706; // a command that ran out of memory
inline constexpr unsigned IDS_UNREG_DONE = 61708;          // the unregister switch's report
inline constexpr unsigned IDS_UNREG_FAILURE = 61709;
inline constexpr unsigned IDS_SETTINGS_NOT_SAVED = 61710;  // the settings file could not be read at start-up
inline constexpr unsigned IDS_REQUEST_REFUSED = 61711;      // -dde with a request no instance takes
inline constexpr unsigned IDS_PARSE_INT = 61712;
inline constexpr unsigned IDS_PARSE_NUMBER = 61713;
inline constexpr unsigned IDS_PARSE_INT_RANGE = 61714;
inline constexpr unsigned IDS_PARSE_NUMBER_RANGE = 61715;
inline constexpr unsigned IDS_PARSE_UINT = 61719;
inline constexpr unsigned IDS_UNEXPECTED_FILE_FORMAT = 61728;
inline constexpr unsigned IDS_KEPT_COPY = 61729;           // the second line of 61728 when a save in place was stopped
inline constexpr unsigned IDS_RECOVERY_FILE = 61730;       // a second line of 61706: the diagram could only be kept in a file
inline constexpr unsigned IDS_RECOVERY_LOST = 61731;       // a second line of 61706: not even that file could be written
inline constexpr unsigned IDS_FILE_ERR_GENERIC = 61857;
inline constexpr unsigned IDS_FILE_ERR_NOT_FOUND = 61858;
inline constexpr unsigned IDS_FILE_ERR_BAD_PATH = 61859;
inline constexpr unsigned IDS_FILE_ERR_TOO_MANY_OPEN = 61860;
inline constexpr unsigned IDS_FILE_ERR_ACCESS_DENIED = 61861;
inline constexpr unsigned IDS_FILE_ERR_INVALID_HANDLE = 61862;
inline constexpr unsigned IDS_FILE_ERR_REMOVE_CURRENT_DIR = 61863;
inline constexpr unsigned IDS_FILE_ERR_DIRECTORY_FULL = 61864;
inline constexpr unsigned IDS_FILE_ERR_BAD_SEEK = 61865;
inline constexpr unsigned IDS_FILE_ERR_HARD_IO = 61866;
inline constexpr unsigned IDS_FILE_ERR_SHARING = 61867;
inline constexpr unsigned IDS_FILE_ERR_LOCKING = 61868;
inline constexpr unsigned IDS_FILE_ERR_DISK_FULL = 61869;
inline constexpr unsigned IDS_FILE_ERR_END_OF_FILE = 61870;

// ---------------------------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------------------------

// File menu.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PAGE_SETUP = 57605;      // the document's page setup
inline constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;    // the shell's print request, no dialog
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;       // recent files: 57616 to 57616 + count - 1
inline constexpr unsigned ID_FILE_MRU_FILE2 = 57617;
inline constexpr unsigned ID_FILE_MRU_FILE3 = 57618;
inline constexpr unsigned ID_FILE_MRU_FILE4 = 57619;
inline constexpr unsigned ID_FILE_IMPORT = 32826;
inline constexpr unsigned ID_FILE_EXPORT = 32828;
inline constexpr unsigned ID_APP_EXIT = 57665;

// Layout menu (undo and redo, edit modes, strata, relations, layout steps).
inline constexpr unsigned ID_LAYOUT_UNDO = 32806;
inline constexpr unsigned ID_LAYOUT_REDO = 32807;
inline constexpr unsigned ID_LAYOUT_SELECT = 32788;
inline constexpr unsigned ID_STRATUM_ADD = 32791;
inline constexpr unsigned ID_STRATUM_DELETE = 32792;
inline constexpr unsigned ID_STRATUM_PROPERTIES = 32810;
inline constexpr unsigned ID_RELATION_ADD = 32795;         // the Create Relation dialog
inline constexpr unsigned ID_RELATION_DELETE = 32796;
inline constexpr unsigned ID_RELATION_LATER = 32803;
inline constexpr unsigned ID_RELATION_CONTEMPORARY = 32804;
inline constexpr unsigned ID_RELATION_EARLIER = 32805;
inline constexpr unsigned ID_RELATION_EQUAL = 32852;
inline constexpr unsigned ID_LAYOUT_SETTINGS = 32819;      // the document's diagram settings
inline constexpr unsigned ID_LAYOUT_GENERATE = 32790;
inline constexpr unsigned ID_LAYOUT_MERGE_RELATIONS = 32829;
inline constexpr unsigned ID_LAYOUT_FIND = 32831;

// View menu.
inline constexpr unsigned ID_VIEW_GRID = 32777;
inline constexpr unsigned ID_VIEW_RELATION_DIRECTION = 32848;
inline constexpr unsigned ID_VIEW_ORTHOGONAL = 32853;
inline constexpr unsigned ID_VIEW_ZOOM_IN = 32786;
inline constexpr unsigned ID_VIEW_ZOOM_OUT = 32787;
inline constexpr unsigned ID_VIEW_NAVIGATE = 32838;
inline constexpr unsigned ID_VIEW_SET_FONT = 32851;
inline constexpr unsigned ID_VIEW_SET_COLORS = 32854;
inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Window menu.
inline constexpr unsigned ID_WINDOW_NEW = 57648;
inline constexpr unsigned ID_WINDOW_ARRANGE = 57649;
inline constexpr unsigned ID_WINDOW_CASCADE = 57650;
inline constexpr unsigned ID_WINDOW_TILE = 57651;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;

// Help menu and help keys.
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_HELP_INDEX = 57666;
inline constexpr unsigned ID_HELP_FINDER = 57667;          // Help Topics
inline constexpr unsigned ID_HELP_USING = 57668;
inline constexpr unsigned ID_CONTEXT_HELP = 57669;         // Shift+F1, the help mode
inline constexpr unsigned ID_HELP = 57670;                 // F1
inline constexpr unsigned ID_DEFAULT_HELP = 57671;

// The view's context menus and keys.
inline constexpr unsigned ID_DELETE_ELEMENT = 32821;       // context Delete
inline constexpr unsigned ID_DELETE_ELEMENT_KEY = 32686;   // the Del key: the same delete
inline constexpr unsigned ID_MERGE_LATER = 32834;
inline constexpr unsigned ID_MERGE_EARLIER = 32835;
inline constexpr unsigned ID_SPLIT_LATER = 32836;
inline constexpr unsigned ID_SPLIT_EARLIER = 32837;
inline constexpr unsigned ID_ELEMENT_PROPERTIES = 32849;   // context Properties of the stratum

// Header and footer field codes (context menu 156, sub-menu 1).
inline constexpr unsigned ID_PAGE_CODE_APP_NAME = 32813;   // "&A"
inline constexpr unsigned ID_PAGE_CODE_FILE_NAME = 32814;  // "&F"
inline constexpr unsigned ID_PAGE_CODE_PAGE = 32815;       // "&P"
inline constexpr unsigned ID_PAGE_CODE_PAGES = 32816;      // "&N"
inline constexpr unsigned ID_PAGE_CODE_TIME = 32817;       // "&T"
inline constexpr unsigned ID_PAGE_CODE_DATE = 32818;       // "&D"

// New-stratum field codes (menu 157).
inline constexpr unsigned ID_STRATUM_CODE_APP_NAME = 32842;   // "&A"
inline constexpr unsigned ID_STRATUM_CODE_FILE_NAME = 32843;  // "&F"
inline constexpr unsigned ID_STRATUM_CODE_ID = 32844;         // "&ID"
inline constexpr unsigned ID_STRATUM_CODE_NUMBER = 32845;     // "&N"
inline constexpr unsigned ID_STRATUM_CODE_TIME = 32846;       // "&T"
inline constexpr unsigned ID_STRATUM_CODE_DATE = 32847;       // "&D"

// Status-bar panes after the message pane (0).
inline constexpr unsigned ID_INDICATOR_LEVEL_POSITION = 59199;
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_SCRL = 59139;
inline constexpr unsigned ID_INDICATOR_CLOCK = 59200;

// ---------------------------------------------------------------------------------------------------
// Dialogs and their controls
// ---------------------------------------------------------------------------------------------------

// Standard buttons of dialogs and property sheets besides OK (1) and Cancel (2), whose IDOK and IDCANCEL
// live with the message-box results in model/QN_UserInterface.h.
inline constexpr unsigned IDHELP = 9;
inline constexpr unsigned ID_APPLY_NOW = 12321;

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_CREATE_RELATION = 143;       // "Create Relation between Strata"
inline constexpr unsigned IDD_STRATUM_INFO = 144;          // "Stratum Info"
inline constexpr unsigned IDD_ERROR_INFO = 151;            // "Info"
inline constexpr unsigned IDD_CON_RELATION = 152;          // "Contemporary Relation"
inline constexpr unsigned IDD_FIND = 28420;
inline constexpr unsigned IDD_EQUAL_STRATA = 28423;        // "Equal Strata Info"
inline constexpr unsigned IDD_SPLIT_STRATUM = 28424;       // "Split Stratum from Equal Set"
inline constexpr unsigned IDD_PROPS_RELATIONS = 28425;     // "Later/Earlier Relations"
inline constexpr unsigned IDD_HEURISTICS = 28426;          // "Configure the Heuristics for Crossings"
inline constexpr unsigned IDD_PROPS_CONCENTRATE = 28427;   // "Concentrate Relations" (never shown)
inline constexpr unsigned IDD_PROPS_PLACEMENT = 28428;     // "Strata Placement"
inline constexpr unsigned IDD_PROPS_NUMBERING = 28429;     // "Numbering of Strata"
inline constexpr unsigned IDD_COLORS = 28430;              // "Colors"
inline constexpr unsigned IDD_PAGE_MARGINS = 22112;        // "Margins"
inline constexpr unsigned IDD_PAGE_HEADER_FOOTER = 22113;  // "Header/Footer"

// Colours dialog.
inline constexpr unsigned IDC_COLORS_CATEGORY = 1088;
inline constexpr unsigned IDC_COLORS_ITEMS = 1089;
inline constexpr unsigned IDC_COLORS_SAMPLE = 1090;
inline constexpr unsigned IDC_COLORS_PALETTE = 1091;
inline constexpr unsigned IDC_COLORS_SET_DEFAULT = 7200;
inline constexpr uint32_t HID_COLORS_SET_DEFAULT = 0xEF0E0433;  // the template's own help id of 7200

// The platform font dialog's controls that the diagram-font dialog changes.
inline constexpr unsigned IDC_FONTDLG_EFFECTS_GROUP = 1072;
inline constexpr unsigned IDC_FONTDLG_SAMPLE_GROUP = 1073;
inline constexpr unsigned IDC_FONTDLG_SIZE_LABEL = 1090;
inline constexpr unsigned IDC_FONTDLG_COLOR_LABEL = 1091;
inline constexpr unsigned IDC_FONTDLG_NAME_LIST = 1136;
inline constexpr unsigned IDC_FONTDLG_STYLE_LIST = 1137;
inline constexpr unsigned IDC_FONTDLG_SIZE_LIST = 1138;
inline constexpr unsigned IDC_FONTDLG_COLOR_LIST = 1139;

// Create Relation dialog.
inline constexpr unsigned IDC_CREL_LATER = 1007;           // type 0
inline constexpr unsigned IDC_CREL_CONTEMPORARY = 1008;    // type 2
inline constexpr unsigned IDC_CREL_EARLIER = 1009;         // type 1
inline constexpr unsigned IDC_CREL_EQUAL = 1010;           // type 3
inline constexpr unsigned IDC_CREL_FROM = 1024;
inline constexpr unsigned IDC_CREL_TO = 1025;
inline constexpr unsigned IDC_CREL_TYPE_GROUP = 1061;
inline constexpr unsigned IDC_CREL_APPLY = 1095;
inline constexpr unsigned IDC_CREL_CANCEL = 1096;
inline constexpr unsigned IDC_CREL_OK = 1097;

// Contemporary Relation dialog.
inline constexpr unsigned IDC_CONREL_DELETE_STRATUM = 4;
inline constexpr unsigned IDC_CONREL_DELETE_ALL = 5;
inline constexpr unsigned IDC_CONREL_MEMBERS = 1023;

// Info dialog.
inline constexpr unsigned IDC_INFO_HEADING = 1021;
inline constexpr unsigned IDC_INFO_DETAILS = 1040;

// Find dialog.
inline constexpr unsigned IDC_FIND_NEXT = 1009;
inline constexpr unsigned IDC_FIND_FROM_LABEL = 1010;
inline constexpr unsigned IDC_FIND_TO_LABEL = 1011;
inline constexpr unsigned IDC_FIND_FROM = 1012;
inline constexpr unsigned IDC_FIND_TO = 1013;
inline constexpr unsigned IDC_FIND_STRATA = 1014;          // search kind 0
inline constexpr unsigned IDC_FIND_RELATIONS = 1015;       // search kind 1
inline constexpr unsigned IDC_FIND_GROUP = 1060;

// Relation lists shared by the Stratum Info and Equal Strata Info dialogs: "is earlier than" heads the
// strata later than the element, "is later than" the strata earlier than it.
inline constexpr unsigned IDC_REL_EARLIER_CAPTION = 1100;
inline constexpr unsigned IDC_REL_LATER_CAPTION = 1101;
inline constexpr unsigned IDC_REL_CONTEMPORARY_CAPTION = 1102;
inline constexpr unsigned IDC_REL_EARLIER_LIST = 1103;
inline constexpr unsigned IDC_REL_LATER_LIST = 1104;
inline constexpr unsigned IDC_REL_CONTEMPORARY_LIST = 1105;

// Stratum Info dialog.
inline constexpr unsigned IDC_SI_LABEL_CAPTION = 1150;
inline constexpr unsigned IDC_SI_LABEL = 1151;
inline constexpr unsigned IDC_SI_COMMENT_CAPTION = 1152;
inline constexpr unsigned IDC_SI_COMMENT = 1153;
inline constexpr unsigned IDC_SI_ROUNDNESS_CAPTION = 1154;
inline constexpr unsigned IDC_SI_CORNER_SAMPLE = 1155;
inline constexpr unsigned IDC_SI_ROUND_X = 1156;           // reversed: position 100 - roundness
inline constexpr unsigned IDC_SI_ROUND_Y = 1157;
// Hidden "Movable" and "Chain" controls.
inline constexpr unsigned IDC_SI_MOVABLE = 1062;
inline constexpr unsigned IDC_SI_MOVE_UP = 1012;
inline constexpr unsigned IDC_SI_MOVE_DOWN = 1013;
inline constexpr unsigned IDC_SI_MOVE_RIGHT = 1014;
inline constexpr unsigned IDC_SI_MOVE_LEFT = 1015;
inline constexpr unsigned IDC_SI_CHAIN = 1039;
inline constexpr unsigned IDC_SI_CHAIN_LEFT = 1016;
inline constexpr unsigned IDC_SI_CHAIN_RIGHT = 1017;

// Equal Strata Info dialog.
inline constexpr unsigned IDC_ES_LABEL_CAPTION = 1200;
inline constexpr unsigned IDC_ES_MEMBERS = 1201;
inline constexpr unsigned IDC_ES_REMOVE_MEMBER = 1202;
inline constexpr unsigned IDC_ES_COMMENT_CAPTION = 1203;
inline constexpr unsigned IDC_ES_COMMENT = 1204;
inline constexpr unsigned IDC_ES_ROUNDNESS_CAPTION = 1205;
inline constexpr unsigned IDC_ES_CORNER_SAMPLE = 1206;
inline constexpr unsigned IDC_ES_ROUND_X = 1207;           // reversed: position 100 - roundness
inline constexpr unsigned IDC_ES_ROUND_Y = 1208;

// Split Stratum dialog.
inline constexpr unsigned IDC_SPLIT_STRATUM_CAPTION = 1250;
inline constexpr unsigned IDC_SPLIT_LABEL = 1251;
inline constexpr unsigned IDC_SPLIT_EARLIER_CAPTION = 1252;
inline constexpr unsigned IDC_SPLIT_EARLIER_LIST = 1253;
inline constexpr unsigned IDC_SPLIT_LATER_CAPTION = 1254;
inline constexpr unsigned IDC_SPLIT_LATER_LIST = 1255;
inline constexpr unsigned IDC_SPLIT_AND_IS = 1256;
inline constexpr unsigned IDC_SPLIT_CONTEMPORARY = 1257;

// Controls shared by the diagram settings pages.
inline constexpr unsigned IDC_PAGE_SET_DEFAULTS = 7200;
inline constexpr unsigned IDC_PAGE_PREVIEW_CAPTION = 7201;
inline constexpr unsigned IDC_PAGE_PREVIEW = 7202;         // the sample picture

// Relations page.
inline constexpr unsigned IDC_RP_CROSSINGS_CAPTION = 7300;
inline constexpr unsigned IDC_RP_PASSES = 7301;
inline constexpr unsigned IDC_RP_PASSES_NONE = 7302;
inline constexpr unsigned IDC_RP_PASSES_BEST = 7303;
inline constexpr unsigned IDC_RP_PASSES_VALUE = 7304;
inline constexpr unsigned IDC_RP_HEURISTICS = 7305;
inline constexpr unsigned IDC_RP_EXTRAS = 7306;
inline constexpr unsigned IDC_RP_REDUCE = 7307;
inline constexpr unsigned IDC_RP_MERGE = 7308;

// Heuristics dialog.
inline constexpr unsigned IDC_HEURISTICS_LIST = 1073;
inline constexpr unsigned IDC_CELL_COMBO = 0xFFFF;         // the in-place drop-down list

// Placement page.
inline constexpr unsigned IDC_PP_HORZ_CAPTION = 7400;
inline constexpr unsigned IDC_PP_VERT_CAPTION = 7403;
inline constexpr unsigned IDC_PP_INSERT_CAPTION = 7404;
inline constexpr unsigned IDC_PP_LEVELS_CAPTION = 7405;
inline constexpr unsigned IDC_PP_LEVEL_INCREMENT = 7406;
inline constexpr unsigned IDC_PP_LEVEL_INCREMENT_SPIN = 7407;
inline constexpr unsigned IDC_PP_HEIGHT_CAPTION = 7408;
inline constexpr unsigned IDC_PP_MIN_HEIGHT_CAPTION = 7409;
inline constexpr unsigned IDC_PP_MIN_HEIGHT = 7410;
inline constexpr unsigned IDC_PP_MIN_HEIGHT_SPIN = 7411;
inline constexpr unsigned IDC_PP_MAX_HEIGHT_CAPTION = 7412;
inline constexpr unsigned IDC_PP_MAX_HEIGHT = 7413;
inline constexpr unsigned IDC_PP_MAX_HEIGHT_SPIN = 7414;
inline constexpr unsigned IDC_PP_STRATA_CAPTION = 7415;
inline constexpr unsigned IDC_PP_MIN_STRATA_CAPTION = 7416;
inline constexpr unsigned IDC_PP_MIN_STRATA = 7417;
inline constexpr unsigned IDC_PP_MIN_STRATA_SPIN = 7418;
inline constexpr unsigned IDC_PP_MAX_STRATA_CAPTION = 7419;
inline constexpr unsigned IDC_PP_MAX_STRATA = 7420;
inline constexpr unsigned IDC_PP_MAX_STRATA_SPIN = 7421;
inline constexpr unsigned IDC_PP_HORZ = 7422;
inline constexpr unsigned IDC_PP_HORZ_VALUE = 7423;
inline constexpr unsigned IDC_PP_HORZ_NONE = 7424;
inline constexpr unsigned IDC_PP_HORZ_BEST = 7425;

// Numbering page.
inline constexpr unsigned IDC_NP_LABEL_CAPTION = 7500;
inline constexpr unsigned IDC_NP_LABEL = 7501;
inline constexpr unsigned IDC_NP_LABEL_CODES = 7502;
inline constexpr unsigned IDC_NP_COMMENT_CAPTION = 7503;
inline constexpr unsigned IDC_NP_COMMENT = 7504;
inline constexpr unsigned IDC_NP_COMMENT_CODES = 7505;
inline constexpr unsigned IDC_NP_START_CAPTION = 7506;
inline constexpr unsigned IDC_NP_START = 7507;
inline constexpr unsigned IDC_NP_START_SPIN = 7508;
inline constexpr unsigned IDC_NP_STEP_CAPTION = 7509;
inline constexpr unsigned IDC_NP_STEP = 7510;
inline constexpr unsigned IDC_NP_STEP_SPIN = 7511;

// Margins page (its Print and Print preview buttons carry ID_FILE_PRINT and ID_FILE_PRINT_PREVIEW).
inline constexpr unsigned IDC_PM_HEADER_CAPTION = 7000;
inline constexpr unsigned IDC_PM_HEADER = 7001;
inline constexpr unsigned IDC_PM_HEADER_SPIN = 7002;
inline constexpr unsigned IDC_PM_TOP_CAPTION = 7003;
inline constexpr unsigned IDC_PM_TOP = 7004;
inline constexpr unsigned IDC_PM_TOP_SPIN = 7005;
inline constexpr unsigned IDC_PM_LEFT_CAPTION = 7006;
inline constexpr unsigned IDC_PM_LEFT = 7007;
inline constexpr unsigned IDC_PM_LEFT_SPIN = 7008;
inline constexpr unsigned IDC_PM_RIGHT_CAPTION = 7009;
inline constexpr unsigned IDC_PM_RIGHT = 7010;
inline constexpr unsigned IDC_PM_RIGHT_SPIN = 7011;
inline constexpr unsigned IDC_PM_FOOTER_CAPTION = 7012;
inline constexpr unsigned IDC_PM_FOOTER = 7013;
inline constexpr unsigned IDC_PM_FOOTER_SPIN = 7014;
inline constexpr unsigned IDC_PM_BOTTOM_CAPTION = 7015;
inline constexpr unsigned IDC_PM_BOTTOM = 7016;
inline constexpr unsigned IDC_PM_BOTTOM_SPIN = 7017;
inline constexpr unsigned IDC_PM_PREVIEW = 7018;
inline constexpr unsigned IDC_PM_CENTER_CAPTION = 7019;
inline constexpr unsigned IDC_PM_CENTER_HORZ = 7020;
inline constexpr unsigned IDC_PM_CENTER_VERT = 7021;
inline constexpr unsigned IDC_PAGE_HINT = 7022;            // the hint text of both page-setup pages

// Header/Footer page (the text edits share the margins page's ids 7001 and 7013).
inline constexpr unsigned IDC_HF_HEADER = 7001;
inline constexpr unsigned IDC_HF_FOOTER = 7013;
inline constexpr unsigned IDC_HF_HEADER_PREVIEW = 7100;
inline constexpr unsigned IDC_HF_HEADER_CAPTION = 7101;
inline constexpr unsigned IDC_HF_HEADER_FONT = 7102;
inline constexpr unsigned IDC_HF_HEADER_LEFT = 7103;
inline constexpr unsigned IDC_HF_HEADER_CENTER = 7104;
inline constexpr unsigned IDC_HF_HEADER_RIGHT = 7105;
inline constexpr unsigned IDC_HF_HEADER_CODES = 7106;
inline constexpr unsigned IDC_HF_FOOTER_CAPTION = 7107;
inline constexpr unsigned IDC_HF_FOOTER_FONT = 7108;
inline constexpr unsigned IDC_HF_FOOTER_LEFT = 7109;
inline constexpr unsigned IDC_HF_FOOTER_CENTER = 7110;
inline constexpr unsigned IDC_HF_FOOTER_RIGHT = 7111;
inline constexpr unsigned IDC_HF_FOOTER_CODES = 7112;
inline constexpr unsigned IDC_HF_FOOTER_PREVIEW = 7113;

// Import and export file dialog: the standard file dialog's labels.
inline constexpr unsigned IDC_FILEDLG_FILE_TYPE = 0x441;
inline constexpr unsigned IDC_FILEDLG_FILE_NAME = 0x442;
inline constexpr unsigned IDC_FILEDLG_LOOK_IN = 0x443;

// Status bar's progress control.
inline constexpr unsigned IDC_STATUS_PROGRESS = 10001;

// ---------------------------------------------------------------------------------------------------
// Cursors, bitmaps, icons
// ---------------------------------------------------------------------------------------------------

inline constexpr unsigned IDC_CURSOR_HAND = 133;             // navigator drag
inline constexpr unsigned IDC_CURSOR_ADD_STRATUM = 136;
inline constexpr unsigned IDC_CURSOR_MOVE_DUMMY = 149;
inline constexpr unsigned IDC_CURSOR_NO_DROP = 150;
inline constexpr unsigned IDC_CURSOR_MOVE_STRATUM = 1342;
inline constexpr unsigned IDC_CURSOR_RELATION_FIRST = 1343;
inline constexpr unsigned IDC_CURSOR_RELATION_SECOND = 1344;

inline constexpr unsigned IDB_ALIGN_LEFT = 114;
inline constexpr unsigned IDB_PAGE_DIAGRAM = 23240;          // the margins page's small diagram picture
inline constexpr unsigned IDB_ALIGN_CENTER = 23242;
inline constexpr unsigned IDB_ALIGN_RIGHT = 23244;

// Resources loaded by name: the field-code buttons' bitmaps (caption, then up, down, focused, disabled)
// and the relation lists' icon.
inline constexpr std::string_view QN_BITMAP_SPREV = "IDB_SPREV";
inline constexpr std::string_view QN_BITMAP_SPREV_UP = "IDB_SPREVU";
inline constexpr std::string_view QN_BITMAP_SPREV_DOWN = "IDB_SPREVD";
inline constexpr std::string_view QN_BITMAP_SPREV_FOCUS = "IDB_SPREVF";
inline constexpr std::string_view QN_BITMAP_SPREV_DISABLED = "IDB_SPREVX";
inline constexpr std::string_view QN_ICON_LIST_ITEM = "LISTITEMICON";

// ---------------------------------------------------------------------------------------------------
// Timers and private window messages
// ---------------------------------------------------------------------------------------------------

inline constexpr unsigned IDT_STATUS_CLOCK = 2;            // 1000 ms
inline constexpr unsigned IDT_FLAT_BUTTON_HOVER = 14;      // 60 ms
inline constexpr unsigned IDT_CON_RELATION = 100;          // 500 ms
inline constexpr unsigned IDT_CREATE_RELATION = 101;       // 500 ms

inline constexpr unsigned WM_COLORPICKED = 0x785;          // palette to colours dialog: index, colour
inline constexpr unsigned WM_ROUNDNESSCHANGED = 0x786;     // corner sample to its dialog: x, y roundness

// ---------------------------------------------------------------------------------------------------
// Context help
// ---------------------------------------------------------------------------------------------------

inline constexpr uint32_t HID_BASE_COMMAND = 0x10000;      // + command id
inline constexpr uint32_t HID_BASE_RESOURCE = 0x20000;     // + window or dialog resource id
inline constexpr uint32_t HID_BASE_PROMPT = 0x30000;       // + a message box's help id
inline constexpr uint32_t HID_BASE_SHEET_BUTTON = 0x10000; // + a property sheet's own button id

// A dialog control's help id: ((0x8000 | dialog id) << 16) | control id, in 32 bits (the shift drops all
// but the low 16 bits of 0x8000 | dialog id; control ids are 16-bit).
constexpr uint32_t QN_ControlHelpId(unsigned dialogId, unsigned controlId)
{
    return (static_cast<uint32_t>(0x8000u | dialogId) << 16) | (controlId & 0xFFFFu);
}
constexpr uint32_t QN_CommandHelpId(unsigned commandId) { return HID_BASE_COMMAND + commandId; }
constexpr uint32_t QN_ResourceHelpId(unsigned resourceId) { return HID_BASE_RESOURCE + resourceId; }
constexpr uint32_t QN_PromptHelpId(unsigned helpId) { return HID_BASE_PROMPT + helpId; }
constexpr uint32_t QN_SheetButtonHelpId(unsigned controlId) { return HID_BASE_SHEET_BUTTON + controlId; }
