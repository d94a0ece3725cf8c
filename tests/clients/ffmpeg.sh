#!/usr/bin/env bash
# ffmpeg makes a movie from a concat list (HEAD "ffconcat version 1.0", then
# "file '~file~'" per frame) of frames whose names hold blanks and a "'": the
# "'" would end its quoted name, so that frame is refused (with --skip-refused
# left out, and the rest made); ffprobe counts exactly the frames handed over.
# Usage: ffmpeg.sh DROPVANE WM_DELETE SAMPLE_SETTINGS
source "$(dirname "$0")/lib.sh"
clients_init "$@"
clients_need ffmpeg ffprobe
cd "$E2E_TMP" || exit 1

movie=$E2E_TMP/movie.mkv
SETTINGS=$E2E_TMP/settings.xml
# Each image lasts one frame of 25 per second: without a duration the concat
# demuxer's timestamps let ffmpeg drop frames.
cat >"$SETTINGS" <<XML
<DROPVANE>
    <GENERAL><ENTRY name="Image" extention="*.png"/></GENERAL>
    <EXE name="Movie (ffmpeg)">
        <FILECMD fileExt="ffconcat">
            <HEAD><ENTRY tag="a" line="ffconcat version 1.0"/></HEAD>
            <TYPE interface="Image">
                <ENTRY tag="a_file" line="file '~file~'"/>
                <ENTRY tag="b_duration" line="duration 0.04"/>
            </TYPE>
        </FILECMD>
        <CMD>
            <ARG line="-nostdin"/><ARG line="-loglevel"/><ARG line="error"/>
            <ARG line="-f"/><ARG line="concat"/><ARG line="-safe"/><ARG line="0"/>
            <ARG line="-i"/><ARG line="~file~"/><ARG line="-c:v"/><ARG line="ffv1"/>
            <ARG line="$movie"/>
        </CMD>
    </EXE>
</DROPVANE>
XML

frames=$E2E_TMP/frames
mkdir "$frames"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=size=64x48:rate=25 -frames:v 12 \
    "$frames/f%02d.png" || fail "ffmpeg could not make the test frames"
names=()
for ((i = 1; i <= 12; i++)); do
    printf -v name 'shot %02d of the run.png' "$i"
    ((i == 7)) && name="it's shot 07.png"
    mv "$frames/$(printf 'f%02d.png' "$i")" "$frames/$name"
    names+=("$frames/$name")
done
ffmpeg_exe=$(command -v ffmpeg)
frames_in() {
    ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
        -of csv=p=0 "$1"
}

e2e_case "a name with ' refuses the batch"
clients_run --run --profile "Movie (ffmpeg)" --exe "$ffmpeg_exe" -- "${names[@]}"
[[ $APP_CODE == 4 ]] || fail "exit code $APP_CODE, expected 4"
grep -qF "The command line for $frames/it's shot 07.png can't be passed on: its name holds '" \
    "$APP_ERR" || fail "the refusal does not name the frame"
[[ ! -e $movie ]] || fail "a movie was made all the same"
e2e_log "ok: refused, naming $frames/it's shot 07.png"

e2e_case "--skip-refused: the rest made into the movie"
clients_run --run --skip-refused --profile "Movie (ffmpeg)" --exe "$ffmpeg_exe" -- "${names[@]}"
[[ $APP_CODE == 0 ]] || fail "exit code $APP_CODE"
[[ $(grep -c "left out: " "$APP_ERR") == 1 ]] || fail "not one frame said to be left out"
grep -qF "left out: The command line for $frames/it's shot 07.png" "$APP_ERR" ||
    fail "the frame left out is not named"
clients_wait_gone "$movie"
[[ -s $movie ]] || fail "no movie made"
grep -v "left out: " "$APP_ERR" | grep -q . && fail "ffmpeg or Dropvane reported more"
counted=$(frames_in "$movie")
[[ $counted == 11 ]] || fail "ffprobe counts $counted frames, not the 11 handed over"
e2e_log "ok: ffprobe counts $counted frames of 12, the one with ' left out"
