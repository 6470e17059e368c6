-- The leaderboard's PostgreSQL schema. The service also creates the table when it is
-- missing; run this once by hand to give the service a role without DDL rights.
--   psql -d talom -f schema.sql
-- Only the SHA-256 digest of each player identifier is kept: the identifier is a bearer
-- secret (whoever knows it can overwrite that player's record).

CREATE TABLE IF NOT EXISTS talom_records (
    id BIGSERIAL PRIMARY KEY,
    digest TEXT NOT NULL UNIQUE,         -- SHA-256 of the player identifier, hex
    handle TEXT NOT NULL,                -- public handle shown as "user_id"
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days BIGINT NOT NULL,
    zombies_killed BIGINT NOT NULL,
    seq BIGINT NOT NULL,                 -- change number when the score was reached (tie-break)
    version BIGINT NOT NULL UNIQUE,      -- change number of the last change: the change feed
    modified BIGINT NOT NULL             -- Unix seconds of the last change
);

-- The check of each run by its replay (added later: an older table gets the columns).
-- `replay` (base64) holds the uploaded replay while its check is pending, the watchable
-- one (the player's identifier blanked) once the run is verified, and nothing otherwise.
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_state TEXT NOT NULL DEFAULT 'none';
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_reason TEXT NOT NULL DEFAULT '';  -- public
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_detail TEXT NOT NULL DEFAULT '';  -- operator only
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS replay TEXT;
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS ticket BIGINT NOT NULL DEFAULT 0;       -- the upload checked
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS lease_until BIGINT NOT NULL DEFAULT 0;  -- Unix ms a verifier holds it
CREATE INDEX IF NOT EXISTS talom_records_pending ON talom_records (ticket) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS talom_records_handle ON talom_records (handle);

-- The service's own role: read and write records, nothing else. Set its password from
-- your secret store, never in a file under version control:
--   CREATE ROLE talom_service LOGIN;  \password talom_service
GRANT SELECT, INSERT, UPDATE ON talom_records TO talom_service;
GRANT USAGE ON SEQUENCE talom_records_id_seq TO talom_service;

-- The daily challenge's boards: one row per player and UTC day, the first attempt only.
CREATE TABLE IF NOT EXISTS talom_daily_runs (
    id BIGSERIAL PRIMARY KEY,            -- upload order: the last tie-break
    date TEXT NOT NULL,                  -- YYYY-MM-DD, the day the attempt began
    digest TEXT NOT NULL,
    handle TEXT NOT NULL,
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days BIGINT NOT NULL,
    zombies_killed BIGINT NOT NULL,
    modified BIGINT NOT NULL,
    replay TEXT NOT NULL,                -- as sent (base64) while pending; the blanked one once
                                         -- verified; '' once rejected
    UNIQUE (date, digest)
);
CREATE INDEX IF NOT EXISTS talom_daily_runs_rank
    ON talom_daily_runs (date, days DESC, zombies_killed DESC, id);
-- The check of each day's run, as for the ordinary records.
ALTER TABLE talom_daily_runs ADD COLUMN IF NOT EXISTS verify_state TEXT NOT NULL DEFAULT 'pending';
ALTER TABLE talom_daily_runs ADD COLUMN IF NOT EXISTS verify_reason TEXT NOT NULL DEFAULT '';
ALTER TABLE talom_daily_runs ADD COLUMN IF NOT EXISTS verify_detail TEXT NOT NULL DEFAULT '';
ALTER TABLE talom_daily_runs ADD COLUMN IF NOT EXISTS lease_until BIGINT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS talom_daily_runs_pending ON talom_daily_runs (id) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS talom_daily_runs_handle ON talom_daily_runs (date, handle);
GRANT SELECT, INSERT, UPDATE ON talom_daily_runs TO talom_service;
GRANT USAGE ON SEQUENCE talom_daily_runs_id_seq TO talom_service;
