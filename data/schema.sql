-- The database file base1.mdb: its tables, indexes and stored queries (views).
-- The program only reads, adds, edits and deletes rows; it never changes this
-- schema. Dates are ISO text 'YYYY-MM-DD', amounts REAL, whole numbers INTEGER.
-- Text that users and files name without regard to case uses the collation
-- NOCASE_ES, which our Database class registers on every connection (so the
-- plain sqlite3 tool cannot load this script).
--
-- Company codes of real companies are 1..33999. Code 34000 + n is the
-- portfolio series of user n: it has quote rows in bolsa but no company row,
-- so every join with Codigo_Empresas drops it.
--
-- Key columns named Id are added last so that columns read by position keep
-- their place; they give the rows that windows edit a stable identity.

PRAGMA user_version = 1;

-- ------------------------------------------------------------------- tables

-- Quote rows: one company (or portfolio series) on one trading day, never
-- two: the key on (Valor, Fecha) refuses a second row, and the imports keep
-- the first line of a company in a file. A day counts as present when any row
-- has its date.
CREATE TABLE bolsa (
    Valor    INTEGER NOT NULL,
    Fecha    TEXT    NOT NULL,
    Anterior REAL,              -- previous close; the web download writes 0
    Ultimo   REAL,
    Dif      REAL,              -- change in percent; empty unless a writer sets it
    Volumen  REAL,
    Maximo   REAL,
    minimo   REAL,
    Efect    REAL               -- turnover in thousands of euros
);
CREATE INDEX bolsa_fecha ON bolsa (Fecha);
CREATE UNIQUE INDEX bolsa_valor_fecha ON bolsa (Valor, Fecha);

-- Company directory. Column order matters: the ticker is read by position.
CREATE TABLE Codigo_Empresas (
    Codigo        INTEGER PRIMARY KEY CHECK (Codigo > 0 AND Codigo < 34000),
    NOMBRE        TEXT COLLATE NOCASE_ES,   -- full name, up to 65 characters
    ABREVIATURA11 TEXT COLLATE NOCASE_ES,   -- short name, up to 11 characters
    ABREVIATURA3  TEXT COLLATE NOCASE_ES,   -- ticker
    Invertia      TEXT                      -- code on the company-information site
);

-- Holdings: one row per user and company.
CREATE TABLE tolvena (
    Usuario       INTEGER NOT NULL,
    Valor         INTEGER NOT NULL,
    Cantidad      REAL,
    Precio_Compra REAL,             -- weighted average unit price, commissions excluded
    Total_Compra  REAL,             -- cost including commissions
    Fecha_Compra  TEXT,
    Id            INTEGER PRIMARY KEY
);
CREATE INDEX tolvena_usuario ON tolvena (Usuario, Valor);

-- Working table of the holdings window, refilled for the current user.
CREATE TABLE tolvena1 (
    Valor         INTEGER,
    Cantidad      REAL,
    Precio_Compra REAL,
    coste_total   REAL,
    Valor_Actual  REAL,
    Ultimo        REAL,
    Diferencial   REAL,
    Beneficio     REAL,
    porcentage    REAL,
    Fecha         TEXT,
    Id            INTEGER PRIMARY KEY
);

-- Operations ledger.
CREATE TABLE historico (
    Usuario          INTEGER NOT NULL,
    Valor            INTEGER NOT NULL,
    Cantidad         REAL,                -- negative for a sale
    operacionNum     INTEGER,             -- 2 buy, 4 sell
    Operacion        TEXT,
    Entidad          INTEGER DEFAULT 0,   -- operadores.codigo, 0 when none
    precio_operacion REAL,
    Fecha_operacion  TEXT,
    Total_operacion  REAL,                -- cost of a buy; negative net proceeds of a sale
    Id               INTEGER PRIMARY KEY
);
CREATE INDEX historico_usuario ON historico (Usuario, Fecha_operacion);
CREATE INDEX historico_valor ON historico (Valor);

-- Brokers and their commission scales, shared by all users.
CREATE TABLE operadores (
    codigo INTEGER PRIMARY KEY AUTOINCREMENT,
    NOMBRE TEXT COLLATE NOCASE_ES
);

CREATE TABLE comisiones (
    entidad INTEGER NOT NULL,           -- operadores.codigo
    NOMBRE  TEXT COLLATE NOCASE_ES,     -- concept, or the name of a broker whose scale is included
    Tanto   REAL,                       -- percent
    minimo  REAL,
    desde   REAL,
    Hasta   REAL,
    Id      INTEGER PRIMARY KEY
);
CREATE INDEX comisiones_entidad ON comisiones (entidad);

-- Watch list. The pop-up add and the company purge can repeat a pair, so
-- the database does not refuse one; the views below list each code once.
CREATE TABLE faboritos (
    Usuario INTEGER NOT NULL,
    Valor   INTEGER NOT NULL,
    Id      INTEGER PRIMARY KEY
);
CREATE INDEX faboritos_usuario ON faboritos (Usuario, Valor);

-- One note per company, shared by all users (kept unique by the program; a
-- purge merge re-points codigo, which a unique key could refuse).
CREATE TABLE comentarios (
    codigo     INTEGER NOT NULL,
    Comentario TEXT,
    Id         INTEGER PRIMARY KEY
);
CREATE INDEX comentarios_codigo ON comentarios (codigo);

-- Only the company purge touches it.
CREATE TABLE noticias (
    VALOR INTEGER
);

-- Members of the IBEX 35.
CREATE TABLE ibex (
    VALOR INTEGER NOT NULL
);

-- Company web sites, keyed by the company's full name. Web is a hyperlink:
-- display text, '#', address, '#'.
CREATE TABLE www (
    Campo2 TEXT COLLATE NOCASE_ES,      -- equal to Codigo_Empresas.NOMBRE
    Campo3 TEXT,
    Web    TEXT
);

-- Category names: usuario 0 for the global categories, else the user whose
-- own category it is.
CREATE TABLE NombreCategorias (
    usuario   INTEGER NOT NULL DEFAULT 0,
    Categoria TEXT COLLATE NOCASE_ES
);

-- Members of each category; the view categoriastodo shows them.
CREATE TABLE categoriasvalores (
    usuario   INTEGER NOT NULL DEFAULT 0,
    categoria TEXT COLLATE NOCASE_ES,
    Valor     INTEGER NOT NULL
);
CREATE INDEX categoriasvalores_categoria ON categoriasvalores (usuario, categoria);

-- Users, and the login window's two settings rows (told apart by a marker in
-- Password). NOMBRE is not unique: the default-user settings row repeats a
-- user's name.
CREATE TABLE Usuario (
    Clave         INTEGER PRIMARY KEY AUTOINCREMENT,
    NOMBRE        TEXT COLLATE NOCASE_ES,   -- at least 50 characters
    Password      TEXT,     -- an Argon2id hash string (about 100 characters; the
                            -- old plain column was 10 wide) or a settings marker
    Configuracion TEXT,     -- nine digits
    Maximo_dias   INTEGER,  -- days shown in the chart, 0 for all
    email         TEXT,
    Direccion     TEXT,     -- POP server
    Poblacion     TEXT,     -- SMTP server
    CodigoPost    TEXT      -- POP user name
);

-- The single current-state row: the logged-in user, the current trading date
-- and the quotes board's interval. The stored queries follow it.
CREATE TABLE Usuario_actual (
    usuario_actual INTEGER NOT NULL DEFAULT 0,
    fecha_Actual   TEXT,
    fecha_inicial  TEXT,
    fecha_final    TEXT,
    Id             INTEGER PRIMARY KEY CHECK (Id = 1)
);
INSERT INTO Usuario_actual (usuario_actual, fecha_Actual, fecha_inicial, fecha_final, Id)
VALUES (0, NULL, NULL, NULL, 1);

-- A stored interval per user, read by the current-user object.
CREATE TABLE intervalo (
    Usuario      INTEGER NOT NULL,
    FechaInicial TEXT,
    FechaFinal   TEXT,
    Id           INTEGER PRIMARY KEY
);

-- ----------------------------------------------------------- stored queries

-- The quote rows of the current trading date.
CREATE VIEW bolsa_de_un_dia AS
SELECT b.Valor, b.Fecha, b.Anterior, b.Ultimo, b.Dif, b.Volumen, b.Maximo, b.minimo, b.Efect
FROM bolsa b
WHERE b.Fecha = (SELECT fecha_Actual FROM Usuario_actual);

-- The trading dates, oldest first.
CREATE VIEW Fechas AS
SELECT DISTINCT Fecha FROM bolsa ORDER BY Fecha;

-- One row: the newest trading date (empty when there is none).
CREATE VIEW Ultimodia AS
SELECT MAX(Fecha) AS "Máxdefecha" FROM bolsa;

-- One row: the oldest trading date (empty when there is none).
CREATE VIEW primerdia AS
SELECT MIN(Fecha) AS Fecha FROM bolsa;

-- One quote-shaped row per company over the board's interval: the previous
-- close of its first day (that day's close when the row has none, as the web
-- download leaves it 0), the close of its last day, the change between them
-- in percent, volume and turnover summed, the highest high, the lowest low.
CREATE VIEW Valores_intervalo AS
SELECT VALOR,
       ANTERIOR,
       ULTIMO,
       CASE WHEN ANTERIOR <> 0 THEN (ULTIMO - ANTERIOR) * 100.0 / ANTERIOR END AS DIF,
       VOLUMEN,
       MAXIMO,
       MINIMO,
       EFECT
FROM (
    SELECT d.VALOR AS VALOR,
           (SELECT COALESCE(NULLIF(f.Anterior, 0), f.Ultimo) FROM bolsa f
             WHERE f.Valor = d.VALOR AND f.Fecha = d.Primero LIMIT 1) AS ANTERIOR,
           (SELECT l.Ultimo FROM bolsa l
             WHERE l.Valor = d.VALOR AND l.Fecha = d.Postrero LIMIT 1) AS ULTIMO,
           d.VOLUMEN AS VOLUMEN,
           d.MAXIMO AS MAXIMO,
           d.MINIMO AS MINIMO,
           d.EFECT AS EFECT
    FROM (
        SELECT b.Valor AS VALOR,
               MIN(b.Fecha) AS Primero,
               MAX(b.Fecha) AS Postrero,
               SUM(b.Volumen) AS VOLUMEN,
               MAX(b.Maximo) AS MAXIMO,
               MIN(b.minimo) AS MINIMO,
               SUM(b.Efect) AS EFECT
        FROM bolsa b, Usuario_actual u
        WHERE b.Fecha >= u.fecha_inicial AND b.Fecha <= u.fecha_final
        GROUP BY b.Valor
    ) d
);

-- The companies held by, and on the watch list of, the current user.
CREATE VIEW TOLVENA_actual AS
SELECT DISTINCT t.Valor AS VALOR
FROM tolvena t
WHERE t.Usuario = (SELECT usuario_actual FROM Usuario_actual);

CREATE VIEW Faboritos_actual AS
SELECT DISTINCT f.Valor AS VALOR
FROM faboritos f
WHERE f.Usuario = (SELECT usuario_actual FROM Usuario_actual);

-- The current user's holdings valued on the current trading date, in the
-- shape of a quote row: the price columns are shares held times the quote's
-- column in thousands of euros, as the portfolio series stores them; volume
-- and turnover are summed. Always one row (zeros when nothing is quoted).
-- A previous close of 0 (web download rows) counts as that day's close.
CREATE VIEW Tolvena_Flotante_Total AS
SELECT (SELECT fecha_Actual FROM Usuario_actual) AS Fecha,
       TOTAL(t.Cantidad * COALESCE(NULLIF(b.Anterior, 0), b.Ultimo)) / 1000.0 AS Anterior,
       TOTAL(t.Cantidad * b.Ultimo) / 1000.0 AS Ultimo,
       TOTAL(t.Cantidad * b.Maximo) / 1000.0 AS Maximo,
       TOTAL(t.Cantidad * b.minimo) / 1000.0 AS minimo,
       TOTAL(b.Volumen) AS Volumen,
       TOTAL(b.Efect) AS Efect
FROM tolvena t
JOIN bolsa b ON b.Valor = t.Valor
WHERE t.Usuario = (SELECT usuario_actual FROM Usuario_actual)
  AND b.Fecha = (SELECT fecha_Actual FROM Usuario_actual);

-- The money put in per user.
CREATE VIEW total_operaciones AS
SELECT Usuario, TOTAL(Total_operacion) AS Total_operacion
FROM historico
GROUP BY Usuario;

-- The change in percent of every quote of the current trading date: Dif when
-- the row has it, else computed from the previous close (Anterior, or the
-- company's close on its previous stored day when Anterior is 0 or empty, as
-- the web download leaves them).
CREATE VIEW Cambio_del_dia AS
SELECT Valor,
       COALESCE(Dif, CASE WHEN Previo <> 0 THEN (Ultimo - Previo) * 100.0 / Previo END) AS Cambio
FROM (
    SELECT b.Valor AS Valor, b.Dif AS Dif, b.Ultimo AS Ultimo,
           COALESCE(NULLIF(b.Anterior, 0),
                    (SELECT p.Ultimo FROM bolsa p
                      WHERE p.Valor = b.Valor AND p.Fecha < b.Fecha
                      ORDER BY p.Fecha DESC LIMIT 1)) AS Previo
    FROM bolsa_de_un_dia b
);

-- The 25 biggest rises of the current trading date, biggest first.
CREATE VIEW "Los que mas suben" AS
SELECT Valor, Cambio AS Dif
FROM Cambio_del_dia
WHERE Valor < 34000 AND Cambio > 0
ORDER BY Cambio DESC, Valor
LIMIT 25;

-- The members of each category with, in the second column, the company's
-- change on the current trading date (empty without a quote that day).
CREATE VIEW categoriastodo AS
SELECT m.Valor AS Valor,
       ROUND(c.Cambio, 2) AS Cambio,
       m.usuario AS usuario,
       m.categoria AS categoria
FROM categoriasvalores m
LEFT JOIN Cambio_del_dia c ON c.Valor = m.Valor;
