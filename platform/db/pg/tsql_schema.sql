-- The T-SQL built-ins, types and catalogue of the shared server, for a PostgreSQL catalog. Installed
-- once when the catalog is created; each function means what the embedded engine's tsql_<name> means,
-- with the same arguments (tsql.dateadd is tsql_dateadd).
--
-- Errors: a failure the server reports with its own number is raised with SQLSTATE 'TS000', the
-- server's text as the message and its number (decimal) as the detail, e.g.
--   ERROR (TS000): Conversion failed when converting date and/or time from character string.
--   DETAIL: 241
-- The session reads PG_DIAG_SQLSTATE = 'TS000' and takes the native number from PG_DIAG_MESSAGE_DETAIL.
--
-- Values: datetime is timestamp(3) holding the server's 1/300 s as .000/.003/.007 ms; money and
-- decimal are numeric; bit is a smallint of 0 or 1, so that `ativo = 1`, `ativo <> 0`, SUM(ativo)
-- and CAST(ativo AS int) mean what they mean on the server (a boolean would refuse each of them).
-- A result column keeps its domain (tsql.bit, tsql.money) in the catalogue, which is where the
-- session reads the Variant kind from: the wire reports a domain column as its base type.

CREATE SCHEMA IF NOT EXISTS tsql;

CREATE DOMAIN tsql.money AS numeric(19,4);
CREATE DOMAIN tsql.smallmoney AS numeric(10,4);
CREATE DOMAIN tsql.datetime AS timestamp(3);
CREATE DOMAIN tsql.smalldatetime AS timestamp(0);
CREATE DOMAIN tsql.tinyint AS smallint CHECK (VALUE BETWEEN 0 AND 255);
CREATE DOMAIN tsql.bit AS smallint CHECK (VALUE IN (0, 1));

-- Text columns compare as the server does: without case, with accents, accented letters beside
-- their base letter. Pattern searches refuse a nondeterministic collation, so the functions below
-- fold case themselves under the deterministic tsql.cs.
CREATE COLLATION tsql.ci (provider = icu, locale = 'pt-PT-u-ks-level2', deterministic = false);
CREATE COLLATION tsql.cs (provider = icu, locale = 'pt-PT');

-- ------------------------------------------------------------------ errors
-- Raises the server's error. `tag` is the value that failed: passing it keeps the planner from
-- folding a constant call in a branch that is never taken.
CREATE FUNCTION tsql.fail(native int, message text, tag anyelement) RETURNS anyelement
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'TS000', MESSAGE = message, DETAIL = native::text;
END
$$;

CREATE FUNCTION tsql.conversion_failed(v text, type_name text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT 'Conversion failed when converting the varchar value ''' || v || ''' to data type ' || type_name || '.'
$$;

-- ------------------------------------------------------------------ numbers read from text
-- A whole number as the server reads it: blanks around, a sign, digits; an empty text is 0.
CREATE FUNCTION tsql.text_integer(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN btrim(t COLLATE "C", E' \t\r\n') = '' THEN 0
                WHEN btrim(t COLLATE "C", E' \t\r\n') ~ '^[+-]?[0-9]+$' THEN btrim(t, E' \t\r\n')::numeric END
$$;

-- Any number: [+-]digits[.digits][e[+-]digits]; an empty text is 0; NULL when it is no number.
CREATE FUNCTION tsql.text_number(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN btrim(t COLLATE "C", E' \t\r\n') = '' THEN 0
                WHEN btrim(t COLLATE "C", E' \t\r\n') ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$'
                THEN btrim(t, E' \t\r\n')::numeric END
$$;

-- A number as float keeps it: 8115 beyond its range.
CREATE FUNCTION tsql.float_of(v numeric) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(v) > 1.7976931348623157e308
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type float.', v)::float8
                ELSE v::float8 END
$$;

-- ------------------------------------------------------------------ dates
-- Days since 1900-01-01, the server's day zero.
CREATE FUNCTION tsql.day_number(d timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d::date - date '1900-01-01' $$;

-- The 1/300 s of a moment (0..299), from the milliseconds it shows.
CREATE FUNCTION tsql.ticks(d timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (round((extract(microseconds FROM d) % 1000000) / 1000)::int * 3 + 5) / 10
$$;

-- A moment with its fraction of a second rounded to 1/300 s, as datetime keeps it.
CREATE FUNCTION tsql.moment(d timestamp, ms int) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN (ms * 3 + 5) / 10 = 300 THEN d + interval '1 second'
                ELSE d + ((((ms * 3 + 5) / 10) * 100 + 15) / 30) * interval '1 millisecond' END
$$;

CREATE FUNCTION tsql.month_of(w text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN length(w) < 3 THEN 0
                ELSE coalesce(array_position(ARRAY['jan','feb','mar','apr','may','jun','jul','aug','sep','oct','nov','dec'],
                                             lower(substr(w, 1, 3) COLLATE "C")), 0) END
$$;

-- Reads a text as the server reads it for datetime under a CONVERT style (0: day first, as the
-- server speaks Portuguese). quiet gives NULL instead of the server's 241/242.
CREATE FUNCTION tsql.parse_datetime(t text, style int, quiet boolean) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text COLLATE "C" := btrim(t, E' \t\r\n');
    n int := length(btrim(t, E' \t\r\n'));
    i int := 1;
    y int := 1900; mo int := 1; d int := 1; h int := 0; mi int := 0; sec int := 0; ms int := 0;
    a int; na int; b int; d3 int; n3 int; m int := 0;
    sep text COLLATE "C"; ord text COLLATE "C"; tok text COLLATE "C"; w text COLLATE "C"; rest text COLLATE "C";
    have_date boolean := false;
    fail int := 0;
BEGIN
    IF s IS NULL THEN RETURN NULL; END IF;
    IF s = '' THEN RETURN timestamp '1900-01-01'; END IF;
    <<reading>>
    BEGIN
        IF substr(s, 1, 1) ~ '[0-9]' THEN
            tok := substring(s FROM '^[0-9]{1,9}');
            a := tok::int; na := length(tok); i := na + 1;
            sep := substr(s, i, 1);
            IF sep = ':' THEN
                i := 1; -- a time alone
            ELSIF na = 8 AND (i > n OR sep IN (' ', 'T')) THEN
                y := a / 10000; mo := a / 100 % 100; d := a % 100; have_date := true;
            ELSIF sep IN ('-', '/', '.') THEN
                i := i + 1;
                IF substr(s, i, 1) ~ '[A-Za-z]' THEN
                    w := substring(substr(s, i) FROM '^[A-Za-z]+');
                    i := i + length(w);
                    m := tsql.month_of(w);
                    IF m = 0 THEN fail := 241; EXIT reading; END IF;
                    b := m;
                ELSE
                    tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                    IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
                    b := tok::int; i := i + length(tok);
                END IF;
                IF substr(s, i, 1) <> sep OR i > n THEN fail := 241; EXIT reading; END IF;
                i := i + 1;
                tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
                d3 := tok::int; n3 := length(tok); i := i + n3;
                IF m <> 0 THEN
                    d := a; mo := m; y := CASE WHEN n3 <= 2 THEN CASE WHEN d3 < 50 THEN 2000 + d3 ELSE 1900 + d3 END ELSE d3 END;
                ELSIF na >= 3 THEN
                    y := a; mo := b; d := d3;
                ELSE
                    ord := CASE WHEN style IN (1, 101, 10, 110, 100) THEN 'MDY'
                                WHEN style IN (2, 102, 11, 111, 12, 112, 20, 120, 21, 121, 126) THEN 'YMD'
                                ELSE 'DMY' END;
                    IF n3 >= 3 AND ord = 'YMD' THEN ord := 'DMY'; END IF;
                    IF ord = 'YMD' THEN
                        y := CASE WHEN a < 50 THEN 2000 + a ELSE 1900 + a END; mo := b; d := d3;
                    ELSE
                        y := CASE WHEN n3 <= 2 THEN CASE WHEN d3 < 50 THEN 2000 + d3 ELSE 1900 + d3 END ELSE d3 END;
                        IF ord = 'MDY' THEN mo := a; d := b; ELSE d := a; mo := b; END IF;
                    END IF;
                END IF;
                have_date := true;
            ELSIF sep = ' ' THEN
                -- "7 Mar 2015"
                WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
                w := coalesce(substring(substr(s, i) FROM '^[A-Za-z]+'), '');
                i := i + length(w);
                m := tsql.month_of(w);
                IF m = 0 THEN fail := 241; EXIT reading; END IF;
                WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
                tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
                i := i + length(tok);
                d := a; mo := m;
                y := CASE WHEN length(tok) <= 2 THEN CASE WHEN tok::int < 50 THEN 2000 + tok::int ELSE 1900 + tok::int END ELSE tok::int END;
                have_date := true;
            ELSE
                fail := 241; EXIT reading;
            END IF;
        ELSIF substr(s, 1, 1) ~ '[A-Za-z]' THEN
            -- "Mar  7 2015", "March 7, 2015"
            w := substring(s FROM '^[A-Za-z]+');
            i := length(w) + 1;
            m := tsql.month_of(w);
            IF m = 0 THEN fail := 241; EXIT reading; END IF;
            WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
            tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
            IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
            i := i + length(tok); d := tok::int;
            IF substr(s, i, 1) = ',' THEN i := i + 1; END IF;
            WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
            tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
            IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
            i := i + length(tok); mo := m;
            y := CASE WHEN length(tok) <= 2 THEN CASE WHEN tok::int < 50 THEN 2000 + tok::int ELSE 1900 + tok::int END ELSE tok::int END;
            have_date := true;
        ELSE
            fail := 241; EXIT reading;
        END IF;
        IF have_date THEN
            IF substr(s, i, 1) = 'T' THEN i := i + 1; END IF;
            WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
        END IF;
        IF i <= n THEN
            tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
            IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
            h := tok::int; i := i + length(tok);
            IF substr(s, i, 1) = ':' THEN
                i := i + 1;
                tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
                mi := tok::int; i := i + length(tok);
                IF substr(s, i, 1) = ':' THEN
                    i := i + 1;
                    tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                    IF tok IS NULL THEN fail := 241; EXIT reading; END IF;
                    sec := tok::int; i := i + length(tok);
                    IF substr(s, i, 1) IN ('.', ':') THEN
                        -- ".5" is half a second; ":5" five milliseconds. At most three digits.
                        sep := substr(s, i, 1);
                        i := i + 1;
                        tok := substring(substr(s, i) FROM '^[0-9]{1,9}');
                        IF tok IS NULL OR length(tok) > 3 THEN fail := 241; EXIT reading; END IF;
                        i := i + length(tok);
                        ms := tok::int;
                        IF sep = '.' THEN ms := ms * CASE length(tok) WHEN 1 THEN 100 WHEN 2 THEN 10 ELSE 1 END; END IF;
                    END IF;
                END IF;
            ELSIF NOT (substr(s, i, 1) = ' ' OR substr(s, i, 1) ~ '[A-Za-z]') THEN
                fail := 241; EXIT reading;
            END IF;
            WHILE substr(s, i, 1) = ' ' LOOP i := i + 1; END LOOP;
            IF substr(s, i, 1) ~ '[A-Za-z]' THEN
                rest := upper(substr(s, i) COLLATE "C");
                IF rest NOT IN ('AM', 'PM') OR h < 1 OR h > 12 THEN fail := 241; EXIT reading; END IF;
                IF rest = 'PM' AND h < 12 THEN h := h + 12; END IF;
                IF rest = 'AM' AND h = 12 THEN h := 0; END IF;
                i := n + 1;
            END IF;
            IF i <= n OR h > 23 OR mi > 59 OR sec > 59 THEN fail := 241; EXIT reading; END IF;
        END IF;
        IF mo < 1 OR mo > 12 OR d < 1 OR d > 31 THEN fail := 241; EXIT reading; END IF;
        IF y < 1753 OR y > 9999 OR d > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
            fail := 242; EXIT reading;
        END IF;
    END;
    IF fail = 0 THEN
        IF tsql.moment(make_timestamp(y, mo, d, h, mi, sec), ms) < timestamp '10000-01-01' THEN
            RETURN tsql.moment(make_timestamp(y, mo, d, h, mi, sec), ms);
        END IF;
        fail := 242;
    END IF;
    IF quiet THEN RETURN NULL; END IF;
    IF fail = 242 THEN
        RAISE EXCEPTION USING ERRCODE = 'TS000', DETAIL = '242',
            MESSAGE = 'The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.';
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'TS000', DETAIL = '241',
        MESSAGE = 'Conversion failed when converting date and/or time from character string.';
END
$$;

CREATE FUNCTION tsql.check_datetime(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN d < timestamp '1753-01-01' OR d >= timestamp '10000-01-01'
                THEN tsql.fail(242, 'The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.', d)
                ELSE d END
$$;

-- A number of days since 1900-01-01, its fraction the time of day (CAST(number AS datetime)).
CREATE FUNCTION tsql.datetime_of_days(days float8) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN floor(days) < -53690 OR floor(days) > 2958463
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type datetime.', timestamp '1900-01-01' + days * interval '0 days')
                ELSE timestamp '1900-01-01' + floor(days)::int * interval '1 day'
                     + (round((days - floor(days)) * 86400 * 300)::bigint / 300) * interval '1 second'
                     + ((((round((days - floor(days)) * 86400 * 300)::bigint % 300) * 100 + 15) / 30)) * interval '1 millisecond' END
$$;

-- The usual shape, a four-digit year, month and day (up to the 28th, so that every month has it)
-- and maybe whole seconds, reads the same in every style: it is taken as it stands, without the
-- parser, whose cost would otherwise be most of an INSERT's. Any other text goes through the parser.
CREATE FUNCTION tsql.to_datetime(v text, style int) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN (v COLLATE "C") ~ '^(175[3-9]|17[6-9][0-9]|1[89][0-9]{2}|[2-9][0-9]{3})[-/.](0[1-9]|1[0-2])[-/.](0[1-9]|1[0-9]|2[0-8])( ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])?$'
                     AND substr(v COLLATE "C", 5, 1) = substr(v COLLATE "C", 8, 1)
                THEN make_timestamp(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int,
                                    coalesce(nullif(substr(v, 12, 2), '')::int, 0),
                                    coalesce(nullif(substr(v, 15, 2), '')::int, 0),
                                    coalesce(nullif(substr(v, 18, 2), '')::float8, 0))
                ELSE tsql.parse_datetime(v, coalesce(style, 0), false) END
$$;
CREATE FUNCTION tsql.to_datetime(v timestamp, style int) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.check_datetime(v) $$;
CREATE FUNCTION tsql.to_datetime(v float8, style int) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datetime_of_days(v) $$;

-- The server's clock, once per statement, in whole seconds as the embedded engine keeps it. A
-- session may pin it (tsql.clock = 'yyyy-mm-dd hh:mm:ss'), as tests pin the platform's clock.
CREATE FUNCTION tsql.getdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce(nullif(current_setting('tsql.clock', true), '')::timestamp,
                    date_trunc('second', statement_timestamp()::timestamp))
$$;

CREATE FUNCTION tsql.year(d timestamp) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(year FROM d)::int $$;
CREATE FUNCTION tsql.month(d timestamp) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(month FROM d)::int $$;
CREATE FUNCTION tsql.day(d timestamp) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(day FROM d)::int $$;
CREATE FUNCTION tsql.year(d text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.year(tsql.to_datetime(d, 0)) $$;
CREATE FUNCTION tsql.month(d text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.month(tsql.to_datetime(d, 0)) $$;
CREATE FUNCTION tsql.day(d text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.day(tsql.to_datetime(d, 0)) $$;

-- Date parts come as the translator names them: yy qq mm dy dd wk dw hh mi ss ms.
CREATE FUNCTION tsql.dateadd_raw(part text, n bigint, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'yy' THEN d + (n * 12) * interval '1 month'
        WHEN 'qq' THEN d + (n * 3) * interval '1 month'
        WHEN 'mm' THEN d + n * interval '1 month'
        WHEN 'dd' THEN d + n * interval '1 day'
        WHEN 'dy' THEN d + n * interval '1 day'
        WHEN 'dw' THEN d + n * interval '1 day'
        WHEN 'wk' THEN d + (7 * n) * interval '1 day'
        WHEN 'hh' THEN d + n * interval '1 hour'
        WHEN 'mi' THEN d + n * interval '1 minute'
        WHEN 'ss' THEN d + n * interval '1 second'
        ELSE d END
$$;

-- Checks of a result in plpgsql: a SQL function that named its argument twice would not be inlined.
CREATE FUNCTION tsql.added_datetime(r timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF r < timestamp '1753-01-01' OR r >= timestamp '10000-01-01' THEN
        RAISE EXCEPTION USING ERRCODE = 'TS000', DETAIL = '517',
            MESSAGE = 'Adding a value to a ''datetime'' column caused an overflow.';
    END IF;
    RETURN r;
END
$$;

CREATE FUNCTION tsql.dateparts(r numeric) RETURNS int
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF r > 2147483647 OR r < -2147483648 THEN
        RAISE EXCEPTION USING ERRCODE = 'TS000', DETAIL = '535',
            MESSAGE = 'The datediff function resulted in an overflow. The number of dateparts separating two date/time instances is too large.';
    END IF;
    RETURN r;
END
$$;

CREATE FUNCTION tsql.dateadd(part text, n float8, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.added_datetime(tsql.dateadd_raw(part, trunc(n)::bigint, d)) $$;
CREATE FUNCTION tsql.dateadd(part text, n float8, d text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.dateadd(part, n, tsql.to_datetime(d, 0)) $$;
CREATE FUNCTION tsql.dateadd(part text, n text, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.dateadd(part, coalesce(tsql.text_number(n)::float8, tsql.fail(8114, 'Error converting data type varchar to int.', n)::float8), d)
$$;
CREATE FUNCTION tsql.dateadd(part text, n text, d text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.dateadd(part, n, tsql.to_datetime(d, 0)) $$;

-- Boundaries crossed, not whole periods elapsed; weeks begin on Sunday.
CREATE FUNCTION tsql.datediff(part text, a timestamp, b timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.dateparts(CASE part
        WHEN 'yy' THEN extract(year FROM b) - extract(year FROM a)
        WHEN 'qq' THEN (extract(year FROM b) * 4 + extract(quarter FROM b)) - (extract(year FROM a) * 4 + extract(quarter FROM a))
        WHEN 'mm' THEN (extract(year FROM b) * 12 + extract(month FROM b)) - (extract(year FROM a) * 12 + extract(month FROM a))
        WHEN 'dd' THEN b::date - a::date
        WHEN 'dy' THEN b::date - a::date
        WHEN 'dw' THEN b::date - a::date
        WHEN 'wk' THEN floor((tsql.day_number(b) + 1) / 7.0) - floor((tsql.day_number(a) + 1) / 7.0)
        WHEN 'hh' THEN floor(extract(epoch FROM b) / 3600) - floor(extract(epoch FROM a) / 3600)
        WHEN 'mi' THEN floor(extract(epoch FROM b) / 60) - floor(extract(epoch FROM a) / 60)
        WHEN 'ss' THEN floor(extract(epoch FROM b)) - floor(extract(epoch FROM a))
        WHEN 'ms' THEN (floor(extract(epoch FROM b)) - floor(extract(epoch FROM a))) * 1000
                       + trunc((tsql.ticks(b) * 10 - tsql.ticks(a) * 10) / 3.0)
        ELSE 0 END)
$$;
CREATE FUNCTION tsql.datediff(part text, a text, b timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datediff(part, tsql.to_datetime(a, 0), b) $$;
CREATE FUNCTION tsql.datediff(part text, a timestamp, b text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datediff(part, a, tsql.to_datetime(b, 0)) $$;
CREATE FUNCTION tsql.datediff(part text, a text, b text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datediff(part, tsql.to_datetime(a, 0), tsql.to_datetime(b, 0)) $$;

CREATE FUNCTION tsql.datepart(part text, d timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'yy' THEN extract(year FROM d)::int
        WHEN 'qq' THEN extract(quarter FROM d)::int
        WHEN 'mm' THEN extract(month FROM d)::int
        WHEN 'dy' THEN extract(doy FROM d)::int
        WHEN 'dd' THEN extract(day FROM d)::int
        WHEN 'wk' THEN (floor((tsql.day_number(d) + 1) / 7.0)
                        - floor((tsql.day_number(date_trunc('year', d)) + 1) / 7.0))::int + 1
        WHEN 'dw' THEN extract(dow FROM d)::int + 1
        WHEN 'hh' THEN extract(hour FROM d)::int
        WHEN 'mi' THEN extract(minute FROM d)::int
        WHEN 'ss' THEN floor(extract(second FROM d))::int
        ELSE 0 END
$$;
CREATE FUNCTION tsql.datepart(part text, d text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datepart(part, tsql.to_datetime(d, 0)) $$;

CREATE FUNCTION tsql.datename(part text, d timestamp) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'mm' THEN (ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto',
                              'Setembro', 'Outubro', 'Novembro', 'Dezembro'])[extract(month FROM d)::int]
        WHEN 'dw' THEN (ARRAY['Domingo', 'Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira',
                              'Sexta-feira', 'Sábado'])[extract(dow FROM d)::int + 1]
        ELSE tsql.datepart(part, d)::text END
$$;
CREATE FUNCTION tsql.datename(part text, d text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datename(part, tsql.to_datetime(d, 0)) $$;

-- ------------------------------------------------------------------ text
CREATE FUNCTION tsql.len(v text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT length(rtrim(v COLLATE tsql.cs, ' ')) $$;
CREATE FUNCTION tsql.datalength(v text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT length(v COLLATE tsql.cs) $$;

CREATE FUNCTION tsql.left(v text, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 THEN tsql.fail(536, 'Invalid length parameter passed to the left function.', n)::text
                ELSE left(v COLLATE tsql.cs, least(n, 2147483647)::int) END
$$;
CREATE FUNCTION tsql.right(v text, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 THEN tsql.fail(536, 'Invalid length parameter passed to the right function.', n)::text
                ELSE right(v COLLATE tsql.cs, least(n, 2147483647)::int) END
$$;

-- Positions before the first character still count towards the length.
CREATE FUNCTION tsql.substring(v text, start bigint, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 THEN tsql.fail(537, 'Invalid length parameter passed to the substring function.', n)::text
                WHEN start + n <= greatest(start, 1) THEN ''
                ELSE substr(v COLLATE tsql.cs, greatest(start, 1)::int, least(start + n - greatest(start, 1), 2147483647)::int) END
$$;

-- A number as C's "%.6g" writes it: float and real as CONVERT(varchar, ...) shows them.
CREATE FUNCTION tsql.g6(x float8) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    e int;
    m numeric;
    s text;
BEGIN
    IF x IS NULL THEN RETURN NULL; END IF;
    IF x = 0 THEN RETURN '0'; END IF;
    e := floor(log(abs(x::numeric)));
    m := round(x::numeric / power(10::numeric, e), 5);
    IF abs(m) >= 10 THEN
        e := e + 1;
        m := round(x::numeric / power(10::numeric, e), 5);
    END IF;
    IF e < -4 OR e >= 6 THEN
        s := rtrim(rtrim(m::text, '0'), '.');
        RETURN s || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
    END IF;
    s := round(x::numeric, 5 - e)::text;
    IF strpos(s, '.') > 0 THEN s := rtrim(rtrim(s, '0'), '.'); END IF;
    RETURN s;
END
$$;

-- A number given where text is taken, written as CAST(number AS varchar) writes it.
CREATE FUNCTION tsql.len(v int) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.len(v::text) $$;
CREATE FUNCTION tsql.datalength(v int) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datalength(v::text) $$;
CREATE FUNCTION tsql.left(v int, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.left(v::text, n) $$;
CREATE FUNCTION tsql.right(v int, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.right(v::text, n) $$;
CREATE FUNCTION tsql.substring(v int, start bigint, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.substring(v::text, start, n) $$;
CREATE FUNCTION tsql.len(v bigint) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.len(v::text) $$;
CREATE FUNCTION tsql.datalength(v bigint) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datalength(v::text) $$;
CREATE FUNCTION tsql.left(v bigint, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.left(v::text, n) $$;
CREATE FUNCTION tsql.right(v bigint, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.right(v::text, n) $$;
CREATE FUNCTION tsql.substring(v bigint, start bigint, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.substring(v::text, start, n) $$;
CREATE FUNCTION tsql.len(v float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.len(tsql.g6(v)) $$;
CREATE FUNCTION tsql.datalength(v float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.datalength(tsql.g6(v)) $$;
CREATE FUNCTION tsql.left(v float8, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.left(tsql.g6(v), n) $$;
CREATE FUNCTION tsql.right(v float8, n bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.right(tsql.g6(v), n) $$;
CREATE FUNCTION tsql.substring(v float8, start bigint, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.substring(tsql.g6(v), start, n) $$;

-- Case is folded letter by letter (accents kept), as the server's collation compares.
CREATE FUNCTION tsql.fold(v text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(v COLLATE tsql.cs) $$;

CREATE FUNCTION tsql.charindex(f text, s text, start bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN f = '' OR greatest(start - 1, 0) >= length(s) THEN 0
                ELSE coalesce(nullif(strpos(substr(tsql.fold(s) COLLATE tsql.cs, greatest(start, 1)::int), tsql.fold(f) COLLATE tsql.cs), 0)
                              + greatest(start - 1, 0), 0) END
$$;
CREATE FUNCTION tsql.charindex(f text, s text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.charindex(f, s, 1) $$;

CREATE FUNCTION tsql.upper(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper(v COLLATE tsql.cs) $$;
CREATE FUNCTION tsql.lower(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(v COLLATE tsql.cs) $$;

-- Every occurrence replaced, found without regard to case.
CREATE FUNCTION tsql.replace(s text, f text, r text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN f = '' THEN s
                ELSE regexp_replace(s COLLATE tsql.cs, '***=' || f, replace(r COLLATE tsql.cs, '\', '\\'), 'gi') END
$$;

-- Character codes are Windows-1252, as the server's single-byte text keeps them.
CREATE FUNCTION tsql.cp1252_upper() RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT '€' || chr(129) || '‚ƒ„…†‡ˆ‰Š‹Œ' || chr(141) || 'Ž' || chr(143) || chr(144) || '‘’“”•–—˜™š›œ' || chr(157) || 'žŸ'
$$;

CREATE FUNCTION tsql.char(n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 OR n > 255 THEN NULL
                WHEN n BETWEEN 128 AND 159 THEN substr(tsql.cp1252_upper(), n::int - 127, 1)
                ELSE chr(n::int) END
$$;

CREATE FUNCTION tsql.ascii(s text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s = '' THEN NULL
                WHEN ascii(s) < 128 OR ascii(s) BETWEEN 160 AND 255 THEN ascii(s)
                WHEN strpos(tsql.cp1252_upper(), substr(s COLLATE "C", 1, 1)) > 0 THEN strpos(tsql.cp1252_upper(), substr(s COLLATE "C", 1, 1)) + 127
                ELSE 63 END
$$;

CREATE FUNCTION tsql.space(n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN n < 0 THEN NULL ELSE repeat(' ', least(n, 8000)::int) END $$;

-- Copies stop once 8000 bytes are reached.
CREATE FUNCTION tsql.replicate(s text, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 THEN NULL
                WHEN octet_length(s) = 0 THEN ''
                ELSE repeat(s, least(n, (8000 + octet_length(s) - 1) / octet_length(s))::int) END
$$;

-- STR(number, length, decimals): right-aligned, fewer decimals when the whole part fits, stars
-- when it does not.
CREATE FUNCTION tsql.str(v float8, len bigint, decimals bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text;
    dot int;
    d int := least(greatest(decimals, 0), 16);
BEGIN
    IF v IS NULL OR len IS NULL OR decimals IS NULL OR len <= 0 OR len > 8000 THEN RETURN NULL; END IF;
    s := round(v::numeric, d)::text;
    IF length(s) > len THEN
        dot := strpos(s, '.') - 1;
        IF dot >= 0 AND dot <= len THEN
            s := round(v::numeric, greatest(len::int - dot - 1, 0))::text;
        END IF;
        IF length(s) > len THEN s := repeat('*', len::int); END IF;
    END IF;
    RETURN lpad(s, len::int);
END
$$;
CREATE FUNCTION tsql.str(v float8, len bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.str(v, len, 0) $$;
CREATE FUNCTION tsql.str(v float8) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.str(v, 10, 0) $$;

CREATE FUNCTION tsql.isnumeric(t text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN t IS NULL THEN 0
                WHEN btrim(t COLLATE "C", E' \t') ~ '^\$?[+-]?[0-9,]*(\.[0-9]*)?([eEdD][+-]?[0-9]+)?$'
                     AND substring(btrim(t COLLATE "C", E' \t') FROM '^\$?[+-]?([0-9,]*(?:\.[0-9]*)?)') ~ '[0-9]' THEN 1
                ELSE 0 END
$$;
CREATE FUNCTION tsql.isnumeric(v numeric) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END $$;
CREATE FUNCTION tsql.isnumeric(v float8) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END $$;
CREATE FUNCTION tsql.isnumeric(v bigint) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END $$;
CREATE FUNCTION tsql.isnumeric(v int) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END $$;

CREATE FUNCTION tsql.isdate(t text) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN t <> '' AND tsql.parse_datetime(t, 0, true) IS NOT NULL THEN 1 ELSE 0 END
$$;
CREATE FUNCTION tsql.isdate(d timestamp) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN d IS NULL THEN 0 ELSE 1 END $$;

-- ------------------------------------------------------------------ LIKE
-- A LIKE pattern (% _ [abc] [a-c] [^a], an escape character) as an anchored regular expression
-- over case-folded text. A range also holds the accented forms of the letters it spans, as the
-- server's collation sorts them just after their base letter: [a-c] holds á but not ç.
CREATE FUNCTION tsql.re_char(c text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN c COLLATE "C" ~ '^[!-/:-@\[-`{-~]$' THEN '\' || c ELSE c END
$$;

CREATE FUNCTION tsql.accented(base text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE base WHEN 'a' THEN 'àáâãäå' WHEN 'c' THEN 'ç' WHEN 'e' THEN 'èéêë' WHEN 'i' THEN 'ìíîï'
                     WHEN 'n' THEN 'ñ' WHEN 'o' THEN 'òóôõöø' WHEN 'u' THEN 'ùúûü' WHEN 'y' THEN 'ýÿ'
                     ELSE '' END
$$;

CREATE FUNCTION tsql.like_regex(p text, esc text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    pat text COLLATE tsql.cs := tsql.fold(p);
    e text COLLATE tsql.cs := CASE WHEN esc IS NULL OR esc = '' THEN NULL ELSE tsql.fold(substr(esc, 1, 1)) END;
    out text COLLATE tsql.cs := '^(?:';
    i int := 1;
    n int := length(tsql.fold(p));
    c text COLLATE tsql.cs;
    j int;
    close int;
    cls text COLLATE tsql.cs;
    lo text COLLATE tsql.cs;
    hi text COLLATE tsql.cs;
    b int;
BEGIN
    WHILE i <= n LOOP
        c := substr(pat, i, 1);
        IF e IS NOT NULL AND c = e AND i < n THEN
            i := i + 1;
            out := out || '[' || tsql.re_char(substr(pat, i, 1)) || ']';
        ELSIF c = '%' THEN
            IF right(out, 2) <> '.*' THEN out := out || '.*'; END IF;
        ELSIF c = '_' THEN
            out := out || '.';
        ELSIF c = '[' AND strpos(substr(pat, i + 1), ']') > 1 THEN
            close := i + strpos(substr(pat, i + 1), ']');
            j := i + 1;
            cls := '';
            IF substr(pat, j, 1) = '^' AND close > j + 1 THEN
                cls := '^';
                j := j + 1;
            END IF;
            WHILE j < close LOOP
                IF j + 2 < close AND substr(pat, j + 1, 1) = '-' THEN
                    lo := substr(pat, j, 1);
                    hi := substr(pat, j + 2, 1);
                    cls := cls || tsql.re_char(lo) || '-' || tsql.re_char(hi);
                    -- Accented forms of the letters from lo up to (not including) hi.
                    IF lo ~ '^[a-z]$' AND hi ~ '^[a-z]$' THEN
                        FOR b IN ascii(lo)..ascii(hi) - 1 LOOP
                            cls := cls || tsql.accented(chr(b));
                        END LOOP;
                    END IF;
                    j := j + 3;
                ELSE
                    cls := cls || tsql.re_char(substr(pat, j, 1));
                    j := j + 1;
                END IF;
            END LOOP;
            out := out || '[' || cls || ']';
            i := close;
        ELSE
            out := out || '[' || tsql.re_char(c) || ']';
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out || ')$';
END
$$;

-- Trailing blanks of the value do not count.
CREATE FUNCTION tsql.like(v text, p text, esc text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.fold(v) COLLATE tsql.cs ~ tsql.like_regex(p, esc)
           OR tsql.fold(rtrim(v, ' ')) COLLATE tsql.cs ~ tsql.like_regex(p, esc)
$$;
CREATE FUNCTION tsql.like(v text, p text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.like(v, p, NULL) $$;

-- ------------------------------------------------------------------ numbers
CREATE FUNCTION tsql.round(v numeric, n bigint, trunc_ bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN coalesce(trunc_, 0) <> 0 THEN trunc(v, greatest(least(n, 100), -100)::int)
                ELSE round(v, greatest(least(n, 100), -100)::int) END
$$;
CREATE FUNCTION tsql.round(v float8, n bigint, trunc_ bigint) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < -308 THEN 0::float8
                WHEN coalesce(trunc_, 0) <> 0 THEN trunc(v::numeric, least(n, 400)::int)::float8
                ELSE round(v::numeric, least(n, 15)::int)::float8 END
$$;
CREATE FUNCTION tsql.round(v bigint, n bigint, trunc_ bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n >= 0 THEN v
                WHEN abs(tsql.round(v::numeric, n, trunc_)) > 9223372036854775807
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type bigint.', v::numeric + n)::bigint
                ELSE tsql.round(v::numeric, n, trunc_)::bigint END
$$;
CREATE FUNCTION tsql.round(v int, n bigint, trunc_ bigint) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n >= 0 THEN v
                WHEN abs(tsql.round(v::numeric, n, trunc_)) > 2147483647
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type int.', v::numeric + n)::int
                ELSE tsql.round(v::numeric, n, trunc_)::int END
$$;
CREATE FUNCTION tsql.round(v numeric, n bigint) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.round(v, n, 0) $$;
CREATE FUNCTION tsql.round(v float8, n bigint) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.round(v, n, 0) $$;
CREATE FUNCTION tsql.round(v bigint, n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.round(v, n, 0) $$;
CREATE FUNCTION tsql.round(v int, n bigint) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.round(v, n, 0) $$;
CREATE FUNCTION tsql.round(v text, n bigint, trunc_ bigint) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.round(coalesce(tsql.float_of(tsql.text_number(v)), tsql.fail(8114, 'Error converting data type varchar to float.', v)::float8), n, trunc_)
$$;
CREATE FUNCTION tsql.round(v text, n bigint) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.round(v, n, 0) $$;

CREATE FUNCTION tsql.floor(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT floor(v) $$;
CREATE FUNCTION tsql.floor(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT floor(v) $$;
CREATE FUNCTION tsql.floor(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE FUNCTION tsql.floor(v int) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE FUNCTION tsql.floor(v text) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT floor(coalesce(tsql.float_of(tsql.text_number(v)), tsql.fail(8114, 'Error converting data type varchar to float.', v)::float8))
$$;
CREATE FUNCTION tsql.ceiling(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ceil(v) $$;
CREATE FUNCTION tsql.ceiling(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ceil(v) $$;
CREATE FUNCTION tsql.ceiling(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE FUNCTION tsql.ceiling(v int) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE FUNCTION tsql.ceiling(v text) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT ceil(coalesce(tsql.float_of(tsql.text_number(v)), tsql.fail(8114, 'Error converting data type varchar to float.', v)::float8))
$$;

-- ------------------------------------------------------------------ conversions
CREATE FUNCTION tsql.int_range(v numeric, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v < CASE type_name WHEN 'tinyint' THEN 0 WHEN 'smallint' THEN -32768
                                        WHEN 'bigint' THEN -9223372036854775808 ELSE -2147483648 END
                  OR v > CASE type_name WHEN 'tinyint' THEN 255 WHEN 'smallint' THEN 32767
                                        WHEN 'bigint' THEN 9223372036854775807 ELSE 2147483647 END
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type '
                                     || CASE WHEN type_name IN ('tinyint', 'smallint', 'bigint') THEN type_name ELSE 'int' END || '.', v)::bigint
                ELSE v::bigint END
$$;

-- The result is the whole number; the caller casts it to the target type.
CREATE FUNCTION tsql.to_int(v bigint, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.int_range(v, type_name) $$;
CREATE FUNCTION tsql.to_int(v numeric, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.int_range(trunc(v), type_name) $$;
CREATE FUNCTION tsql.to_int(v float8, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v = 'Infinity' OR v = '-Infinity' OR v = 'NaN'
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type ' || type_name || '.', v)::bigint
                ELSE tsql.int_range(trunc(v::numeric), type_name) END
$$;
-- whole: the value came of whole-number arithmetic, which is exact here; kept for the same calls.
CREATE FUNCTION tsql.to_int(v bigint, type_name text, whole int) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_int(v, type_name) $$;
CREATE FUNCTION tsql.to_int(v numeric, type_name text, whole int) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_int(v, type_name) $$;
CREATE FUNCTION tsql.to_int(v float8, type_name text, whole int) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_int(v, type_name) $$;
-- A date is its whole number of days.
CREATE FUNCTION tsql.to_int(v timestamp, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.int_range(round(tsql.day_number(v) + extract(epoch FROM v - date_trunc('day', v)) / 86400), type_name)
$$;
CREATE FUNCTION tsql.to_int(v text, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN v COLLATE "C" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{3})?$'
                     AND tsql.parse_datetime(v, 0, true) IS NOT NULL
                THEN tsql.to_int(tsql.parse_datetime(v, 0, true), type_name)
                -- A text beyond 64 bits is no whole number the server reads.
                ELSE coalesce(tsql.int_range(CASE WHEN tsql.text_integer(v) BETWEEN -9223372036854775808 AND 9223372036854775807
                                                  THEN tsql.text_integer(v) END, type_name),
                              tsql.fail(245, tsql.conversion_failed(v, CASE WHEN type_name IN ('tinyint', 'smallint', 'bigint') THEN type_name ELSE 'int' END), v)::bigint) END
$$;
CREATE FUNCTION tsql.to_int(v text, type_name text, whole int) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_int(v, type_name) $$;

CREATE FUNCTION tsql.to_bit(v numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql.to_bit(v float8) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql.to_bit(v bigint) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql.to_bit(v int) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql.to_bit(v boolean) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::int::smallint $$;
CREATE FUNCTION tsql.to_bit(v text) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN upper(btrim(v) COLLATE "C") = 'TRUE' THEN 1
                WHEN upper(btrim(v) COLLATE "C") = 'FALSE' THEN 0
                WHEN tsql.text_number(v) IS NOT NULL THEN CASE WHEN tsql.text_number(v) <> 0 THEN 1 ELSE 0 END
                ELSE tsql.fail(245, tsql.conversion_failed(v, 'bit'), v)::int END::smallint
$$;

CREATE FUNCTION tsql.to_float(v text) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN tsql.text_number(v) IS NULL THEN tsql.fail(8114, 'Error converting data type varchar to float.', v)::float8
                ELSE tsql.float_of(tsql.text_number(v)) END
$$;
CREATE FUNCTION tsql.to_float(v float8) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IN ('Infinity', '-Infinity', 'NaN')
                THEN tsql.fail(8115, 'Arithmetic overflow error converting expression to data type float.', v) ELSE v END
$$;
CREATE FUNCTION tsql.to_float(v numeric) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::float8 $$;

-- money as CONVERT(varchar, money, style) writes it: two decimals, thousands commas (1), four (2).
CREATE FUNCTION tsql.money_text(v numeric, style int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN style = 2 THEN round(v, 4)::text
                WHEN style = 1 THEN regexp_replace(round(v, 2)::text, '([0-9])(?=([0-9]{3})+\.)', '\1,', 'g')
                ELSE round(v, 2)::text END
$$;

-- Text as a date style of CONVERT(varchar, date, style) writes it.
CREATE FUNCTION tsql.format_datetime(d timestamp, style int) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    mon text := (ARRAY['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'])[extract(month FROM d)::int];
    yyyy text := to_char(d, 'YYYY');
    yy text := to_char(d, 'YY');
    mm text := to_char(d, 'MM');
    dd text := to_char(d, 'DD');
    t text := to_char(d, 'HH24:MI:SS');
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    CASE coalesce(style, 0)
    WHEN 0, 100 THEN
        RETURN mon || ' ' || lpad(extract(day FROM d)::int::text, 2) || ' ' || yyyy || ' '
            || lpad(to_char(d, 'FMHH12'), 2) || ':' || to_char(d, 'MI') || CASE WHEN extract(hour FROM d) < 12 THEN 'AM' ELSE 'PM' END;
    WHEN 1 THEN RETURN mm || '/' || dd || '/' || yy;
    WHEN 101 THEN RETURN mm || '/' || dd || '/' || yyyy;
    WHEN 2 THEN RETURN yy || '.' || mm || '.' || dd;
    WHEN 102 THEN RETURN yyyy || '.' || mm || '.' || dd;
    WHEN 3 THEN RETURN dd || '/' || mm || '/' || yy;
    WHEN 103 THEN RETURN dd || '/' || mm || '/' || yyyy;
    WHEN 4 THEN RETURN dd || '.' || mm || '.' || yy;
    WHEN 104 THEN RETURN dd || '.' || mm || '.' || yyyy;
    WHEN 5 THEN RETURN dd || '-' || mm || '-' || yy;
    WHEN 105 THEN RETURN dd || '-' || mm || '-' || yyyy;
    WHEN 6 THEN RETURN dd || ' ' || mon || ' ' || yy;
    WHEN 106 THEN RETURN dd || ' ' || mon || ' ' || yyyy;
    WHEN 7 THEN RETURN mon || ' ' || dd || ', ' || yy;
    WHEN 107 THEN RETURN mon || ' ' || dd || ', ' || yyyy;
    WHEN 8, 108 THEN RETURN t;
    WHEN 10 THEN RETURN mm || '-' || dd || '-' || yy;
    WHEN 110 THEN RETURN mm || '-' || dd || '-' || yyyy;
    WHEN 11 THEN RETURN yy || '/' || mm || '/' || dd;
    WHEN 111 THEN RETURN yyyy || '/' || mm || '/' || dd;
    WHEN 12 THEN RETURN yy || mm || dd;
    WHEN 112 THEN RETURN yyyy || mm || dd;
    WHEN 20, 120 THEN RETURN yyyy || '-' || mm || '-' || dd || ' ' || t;
    WHEN 21, 121 THEN RETURN yyyy || '-' || mm || '-' || dd || ' ' || t || '.' || to_char(d, 'MS');
    WHEN 126 THEN RETURN yyyy || '-' || mm || '-' || dd || 'T' || t;
    ELSE
        RAISE EXCEPTION USING ERRCODE = 'TS000', DETAIL = '281',
            MESSAGE = style::text || ' is not a valid style number when converting from datetime to a character string.';
    END CASE;
END
$$;

-- CONVERT(varchar(len), value, style): source is the value's T-SQL type as the translator numbers
-- it (SqlBase), scale its scale; len -1 is unbounded; pad makes char(n).
CREATE FUNCTION tsql.fit_text(s text, len bigint, pad int, star boolean) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN len < 0 THEN s
                WHEN length(s) > len THEN CASE WHEN star THEN '*' ELSE left(s, len::int) END
                WHEN pad <> 0 AND length(s) < len THEN rpad(s, len::int)
                ELSE s END
$$;

CREATE FUNCTION tsql.to_text(v text, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.fit_text(
        CASE WHEN (source IN (13, 14) OR (source = 0 AND coalesce(style, 0) <> 0))
                  AND v COLLATE "C" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{3})?$'
                  AND tsql.parse_datetime(v, 0, true) IS NOT NULL
             THEN tsql.format_datetime(tsql.parse_datetime(v, 0, true), coalesce(style, 0))
             ELSE v END, len, pad, false)
$$;
CREATE FUNCTION tsql.to_text(v timestamp, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.fit_text(tsql.format_datetime(v, coalesce(style, 0)), len, pad, false) $$;
CREATE FUNCTION tsql.to_text(v numeric, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.fit_text(CASE WHEN source IN (7, 8) THEN tsql.money_text(v, coalesce(style, 0))
                              WHEN source IN (9, 10) THEN round(v, greatest(scale, 0))::text
                              WHEN source BETWEEN 2 AND 6 THEN trunc(v)::text
                              WHEN source IN (11, 12) THEN tsql.g6(v::float8)
                              ELSE v::text END,
                         len, pad, source BETWEEN 2 AND 6)
$$;
CREATE FUNCTION tsql.to_text(v float8, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.fit_text(CASE WHEN source IN (7, 8) THEN tsql.money_text(round(v::numeric, 4), coalesce(style, 0))
                              WHEN source IN (9, 10) AND scale >= 0 THEN round(v::numeric, scale)::text
                              WHEN source IN (9, 10) THEN v::numeric::text
                              WHEN source BETWEEN 2 AND 6 THEN trunc(v)::bigint::text
                              ELSE tsql.g6(v) END,
                         len, pad, source BETWEEN 2 AND 6)
$$;
CREATE FUNCTION tsql.to_text(v bigint, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tsql.fit_text(CASE WHEN source IN (7, 8) THEN tsql.money_text(v, coalesce(style, 0)) ELSE v::text END,
                         len, pad, source BETWEEN 2 AND 6)
$$;
CREATE FUNCTION tsql.to_text(v int, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_text(v::bigint, len, style, source, scale, pad) $$;
CREATE FUNCTION tsql.to_text(v smallint, len bigint, style int, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.to_text(v::bigint, len, style, source, scale, pad) $$;

-- A value stored in a text column of length len: 8152 when more than blanks would be cut.
CREATE FUNCTION tsql.store_fit(s text, len bigint, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN len >= 0 AND length(s) > len AND substr(s COLLATE "C", len::int + 1) !~ '^ *$'
                THEN tsql.fail(8152, 'String or binary data would be truncated.', s || len)
                WHEN len >= 0 AND length(s) > len THEN left(s, len::int)
                WHEN pad <> 0 AND len > 0 AND length(s) < len THEN rpad(s, len::int)
                ELSE s END
$$;
CREATE FUNCTION tsql.store_text(v text, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v, -1, 0, source, scale, 0), len, pad) $$;
CREATE FUNCTION tsql.store_text(v timestamp, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v, -1, 0, source, scale, 0), len, pad) $$;
CREATE FUNCTION tsql.store_text(v numeric, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v, -1, 0, source, scale, 0), len, pad) $$;
CREATE FUNCTION tsql.store_text(v float8, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v, -1, 0, source, scale, 0), len, pad) $$;
CREATE FUNCTION tsql.store_text(v bigint, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v, -1, 0, source, scale, 0), len, pad) $$;
CREATE FUNCTION tsql.store_text(v int, len bigint, source int, scale int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tsql.store_fit(tsql.to_text(v::bigint, -1, 0, source, scale, 0), len, pad) $$;

-- ------------------------------------------------------------------ session
-- @@IDENTITY, @@TRANCOUNT and @@ROWCOUNT as the session keeps them in its settings tsql.identity,
-- tsql.trancount and tsql.rowcount (set_config(name, value, false); empty or unset is Null/0).
CREATE FUNCTION tsql.identity() RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(current_setting('tsql.identity', true), '')::numeric $$;
CREATE FUNCTION tsql.trancount() RETURNS int
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT coalesce(nullif(current_setting('tsql.trancount', true), '')::int, 0) $$;
CREATE FUNCTION tsql.rowcount() RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT coalesce(nullif(current_setting('tsql.rowcount', true), '')::bigint, 0) $$;

-- ------------------------------------------------------------------ catalogue
-- The T-SQL name of a column's type: the tsql domains by their own name, the rest by their base.
CREATE FUNCTION tsql.type_name(typ oid) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN t.typtype = 'd' AND t.typnamespace = 'tsql'::regnamespace THEN t.typname::text
                ELSE CASE coalesce(nullif(t.typbasetype, 0), t.oid)
                    WHEN 'int4'::regtype THEN 'int' WHEN 'int2'::regtype THEN 'smallint' WHEN 'int8'::regtype THEN 'bigint'
                    WHEN 'numeric'::regtype THEN 'decimal' WHEN 'float8'::regtype THEN 'float' WHEN 'float4'::regtype THEN 'real'
                    WHEN 'varchar'::regtype THEN 'varchar' WHEN 'bpchar'::regtype THEN 'char' WHEN 'text'::regtype THEN 'text'
                    WHEN 'timestamp'::regtype THEN 'datetime' WHEN 'bool'::regtype THEN 'bit'
                    WHEN 'bytea'::regtype THEN 'varbinary' WHEN 'uuid'::regtype THEN 'uniqueidentifier'
                    ELSE t.typname::text END END
    FROM pg_type AS t WHERE t.oid = typ
$$;

-- Views over a dropped table, by schema-qualified name, in the order they come back: the server
-- here drops them with the table, and the session makes them again when a table is created.
CREATE TABLE tsql.detached_views (
    name text PRIMARY KEY,
    definition text NOT NULL,
    position integer NOT NULL
);

CREATE VIEW tsql.systypes AS
SELECT name COLLATE tsql.ci AS name, xtype, xusertype, length, prec, scale
FROM (VALUES ('image', 34, 34, 16, 0, 0), ('text', 35, 35, 16, 0, 0), ('uniqueidentifier', 36, 36, 16, 0, 0),
             ('tinyint', 48, 48, 1, 3, 0), ('smallint', 52, 52, 2, 5, 0), ('int', 56, 56, 4, 10, 0),
             ('smalldatetime', 58, 58, 4, 16, 0), ('real', 59, 59, 4, 24, 0), ('money', 60, 60, 8, 19, 4),
             ('datetime', 61, 61, 8, 23, 3), ('float', 62, 62, 8, 53, 0), ('ntext', 99, 99, 16, 0, 0),
             ('bit', 104, 104, 1, 1, 0), ('decimal', 106, 106, 17, 38, 38), ('numeric', 108, 108, 17, 38, 38),
             ('smallmoney', 122, 122, 4, 10, 4), ('bigint', 127, 127, 8, 19, 0), ('varbinary', 165, 165, 8000, 0, 0),
             ('varchar', 167, 167, 8000, 0, 0), ('binary', 173, 173, 8000, 0, 0), ('char', 175, 175, 8000, 0, 0),
             ('nvarchar', 231, 231, 8000, 0, 0), ('nchar', 239, 239, 8000, 0, 0), ('sysname', 231, 256, 256, 0, 0))
     AS t(name, xtype, xusertype, length, prec, scale);

-- Tables and views of the catalog's own schemas, and this session's temporary ones (below zero).
CREATE VIEW tsql.sysobjects AS
SELECT CASE WHEN n.oid = pg_my_temp_schema() THEN -c.oid::bigint ELSE c.oid::bigint END::int AS id,
       c.relname::text COLLATE tsql.ci AS name,
       (CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END)::text COLLATE tsql.ci AS xtype,
       (CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END)::text COLLATE tsql.ci AS type,
       1 AS uid, 0 AS parent_obj, NULL::timestamp AS crdate
FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace
WHERE c.relkind IN ('r', 'v', 'p')
  AND (n.oid = pg_my_temp_schema()
       OR (n.nspname NOT IN ('pg_catalog', 'information_schema', 'tsql') AND n.nspname !~ '^pg_(toast|temp)'));

CREATE VIEW tsql.syscolumns AS
SELECT o.id, a.attname::text COLLATE tsql.ci AS name, st.xtype, st.xusertype,
       CASE WHEN tn.name IN ('varchar', 'char') AND a.atttypmod > 4 THEN a.atttypmod - 4
            WHEN tn.name = 'decimal' AND a.atttypmod > 4 THEN
                 CASE WHEN ((a.atttypmod - 4) >> 16) <= 9 THEN 5 WHEN ((a.atttypmod - 4) >> 16) <= 19 THEN 9 ELSE 17 END
            ELSE st.length END AS length,
       CASE WHEN tn.name = 'decimal' AND a.atttypmod > 4 THEN (a.atttypmod - 4) >> 16
            WHEN tn.name IN ('varchar', 'char', 'text') THEN 0 ELSE st.prec END AS prec,
       CASE WHEN tn.name = 'decimal' AND a.atttypmod > 4 THEN (a.atttypmod - 4) & 65535
            WHEN tn.name IN ('varchar', 'char', 'text') THEN 0 ELSE st.scale END AS scale,
       a.attnum::int AS colid, a.attnum::int AS colorder, CASE WHEN a.attnotnull THEN 0 ELSE 1 END AS isnullable
FROM tsql.sysobjects AS o
JOIN pg_attribute AS a ON a.attrelid = abs(o.id::bigint)::oid AND a.attnum > 0 AND NOT a.attisdropped
CROSS JOIN LATERAL (SELECT tsql.type_name(a.atttypid) AS name) AS tn
LEFT JOIN tsql.systypes AS st ON st.name = tn.name AND st.name <> 'sysname';

-- "[dbo].[name]", "dbo.name", "tempdb..#t": the last part, without brackets.
CREATE FUNCTION tsql.object_name_of(s text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    last text := '';
    cur text := '';
    bracket boolean := false;
    i int := 1;
    c text;
BEGIN
    WHILE i <= length(s) LOOP
        c := substr(s, i, 1);
        IF bracket THEN
            IF c = ']' THEN
                IF substr(s, i + 1, 1) = ']' THEN cur := cur || ']'; i := i + 1; ELSE bracket := false; END IF;
            ELSE
                cur := cur || c;
            END IF;
        ELSIF c = '[' THEN
            bracket := true;
        ELSIF c = '.' THEN
            last := cur;
            cur := '';
        ELSE
            cur := cur || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN CASE WHEN cur = '' THEN last ELSE cur END;
END
$$;

CREATE FUNCTION tsql.object_id(object_name text, object_type text) RETURNS int
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT o.id FROM tsql.sysobjects AS o
    WHERE o.name = tsql.object_name_of(object_name) AND (object_type IS NULL OR o.xtype = rtrim(object_type))
      AND (o.id < 0) = (left(tsql.object_name_of(object_name), 1) = '#')
    ORDER BY o.id DESC LIMIT 1
$$;
CREATE FUNCTION tsql.object_id(object_name text) RETURNS int
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT tsql.object_id(object_name, NULL) $$;

CREATE FUNCTION tsql.objectproperty(id bigint, prop text) RETURNS int
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE lower(prop COLLATE "C")
               WHEN 'isview' THEN (o.xtype = 'V')::int
               WHEN 'isusertable' THEN (o.xtype = 'U')::int
               WHEN 'istable' THEN (o.xtype = 'U')::int END
    FROM tsql.sysobjects AS o WHERE o.id = objectproperty.id
$$;

-- IDENT_CURRENT('table'): the last identity value given in the table, its seed before the first row.
CREATE FUNCTION tsql.ident_current(name text) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    seq text;
    last bigint;
    called boolean;
BEGIN
    SELECT pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) INTO seq
    FROM tsql.sysobjects AS o
    JOIN pg_class AS c ON c.oid = abs(o.id::bigint)::oid
    JOIN pg_namespace AS n ON n.oid = c.relnamespace
    JOIN pg_attribute AS a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
    WHERE o.name = tsql.object_name_of(ident_current.name) AND o.xtype = 'U'
      AND pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) IS NOT NULL
    LIMIT 1;
    IF seq IS NULL THEN RETURN NULL; END IF;
    EXECUTE 'SELECT last_value, is_called FROM ' || seq INTO last, called;
    RETURN last;
END
$$;

-- a + b where only the values tell the types (parameters): texts are joined, numbers added.
CREATE FUNCTION tsql.plus(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF pg_typeof(a) IN ('text'::regtype, 'character varying'::regtype, 'character'::regtype) THEN
        RETURN a::text || b::text;
    END IF;
    RETURN a + b;
END
$$;

-- ------------------------------------------------------------------ texts joined
-- A long run of texts joined by +, as one list: Null when one of them is, as the server joins.
CREATE FUNCTION tsql.join_texts(parts text[]) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN array_position(parts, NULL) IS NULL THEN array_to_string(parts, '') END
$$;

-- ------------------------------------------------------------------ smalldatetime's range
-- 1900-01-01 to 2079-06-06 23:59; any other value is the server's 242, wherever it is stored.
ALTER DOMAIN tsql.smalldatetime ADD CONSTRAINT smalldatetime_range CHECK (
    CASE WHEN VALUE IS NULL OR VALUE BETWEEN timestamp '1900-01-01' AND timestamp '2079-06-06 23:59:00' THEN true
         ELSE tsql.fail(242, 'The conversion of a varchar data type to a smalldatetime data type resulted in an '
                             'out-of-range value.', VALUE IS NULL) END);

-- ------------------------------------------------------------------ typing and arithmetic
-- A text beside a whole number in arithmetic: read as a whole number of up to 64 bits, as the
-- embedded engine computes; 245 naming the number's type when the text is no such number.
CREATE FUNCTION tsql.text_whole(v text, type_name text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN tsql.text_integer(v) BETWEEN -9223372036854775808 AND 9223372036854775807
                THEN tsql.text_integer(v)::bigint
                ELSE tsql.fail(245, tsql.conversion_failed(v, type_name), v)::bigint END
$$;

-- money and smallmoney hold the server's ranges: the engine's numeric(19,4) and numeric(10,4) hold more.
ALTER DOMAIN tsql.money ADD CONSTRAINT money_range CHECK (VALUE BETWEEN -922337203685477.5808 AND 922337203685477.5807);
ALTER DOMAIN tsql.smallmoney ADD CONSTRAINT smallmoney_range CHECK (VALUE BETWEEN -214748.3648 AND 214748.3647);

-- A text read as money (235) or as a decimal (8114) when it is no number.
CREATE FUNCTION tsql.text_exact(v text, money boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN tsql.text_number(v) IS NOT NULL THEN tsql.text_number(v)
                WHEN money THEN tsql.fail(235, 'Cannot convert a char value to money. The char value has incorrect syntax.', v)::numeric
                ELSE tsql.fail(8114, 'Error converting data type varchar to numeric.', v)::numeric END
$$;

-- Every login of the catalog reads the views and calls the functions.
GRANT USAGE ON SCHEMA tsql TO PUBLIC;
GRANT SELECT ON ALL TABLES IN SCHEMA tsql TO PUBLIC;
