# Draws the benchmark's chart: the start-up medians side by side, and the one-second excess.
# Called by bench/run with: output (a .svg or .png path), startup and excess (data files of
# "name" value lines) and machine (a line naming the machine).
if (output[strlen(output)-3:] eq ".svg") {
  set terminal svg size 1000,440 font "sans,12" background "white" noenhanced
} else {
  set terminal pngcairo size 1000,440 font "sans,11" background "white" noenhanced
}
set output output
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.8
set yrange [0:*]
set grid ytics
set xtics nomirror rotate by -20 scale 0
set ytics nomirror
set border 3
set multiplot layout 1,2 title "delay beside a program that only exits, coreutils and BusyBox sleep\n".machine
set title "Start-up, median of the round medians"
set ylabel "ms"
plot startup using 2:xtic(1) notitle linecolor rgb "#3b6ea8", \
     "" using 0:2:(sprintf("%.3f", $2)) with labels offset 0,0.7 notitle
set title "One-second wait: excess over 1 s, median"
set ylabel "ms"
plot excess using 2:xtic(1) notitle linecolor rgb "#a8743b", \
     "" using 0:2:(sprintf("%.3f", $2)) with labels offset 0,0.7 notitle
unset multiplot
