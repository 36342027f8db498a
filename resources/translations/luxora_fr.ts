<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BackupWriter</name>
    <message>
        <source>the device&apos;s pulse &quot;%1&quot; cannot be saved: %2</source>
        <translation>l&apos;impulsion « %1 » de l&apos;appareil ne peut pas être enregistrée : %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>cannot be written: %1</source>
        <translation>ne peut pas être écrit : %1</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>ne peut pas être écrit</translation>
    </message>
    <message>
        <source>cannot be made</source>
        <translation>ne peut pas être créé</translation>
    </message>
    <message>
        <source>cannot be removed</source>
        <translation>ne peut pas être supprimé</translation>
    </message>
    <message>
        <source>is not a name for a new folder: a backup goes into a new or empty folder</source>
        <translation>n&apos;est pas un nom de nouveau dossier : une sauvegarde va dans un dossier nouveau ou vide</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>is not empty: a backup goes into a new or empty folder</source>
        <translation>n&apos;est pas vide : une sauvegarde va dans un dossier nouveau ou vide</translation>
    </message>
    <message>
        <source>cannot be made: the folder %1 does not exist</source>
        <translation>ne peut pas être créé : le dossier %1 n&apos;existe pas</translation>
    </message>
</context>
<context>
    <name>BarMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Pulse</source>
        <translation>&amp;Impulsion</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Appareil</translation>
    </message>
    <message>
        <source>&amp;Test Flash</source>
        <translation>Flash de &amp;test</translation>
    </message>
    <message>
        <source>The device fires the pulse chosen in the pulse window</source>
        <translation>L&apos;appareil déclenche l&apos;impulsion choisie dans la fenêtre des impulsions</translation>
    </message>
    <message>
        <source>Open the Traffic &amp;Log Folder</source>
        <translation>Ouvrir le dossier du &amp;journal des échanges</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manuel</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>LUXORA Manual</source>
        <translation>Manuel de LUXORA</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Vue</translation>
    </message>
    <message>
        <source>&amp;Night vision</source>
        <translation>Vision de &amp;nuit</translation>
    </message>
    <message>
        <source>Every window in red on black, which keeps the eyes adapted to the dark</source>
        <translation>Toutes les fenêtres en rouge sur noir, ce qui garde les yeux adaptés à l&apos;obscurité</translation>
    </message>
</context>
<context>
    <name>CheckIdle</name>
    <message>
        <source>Nothing was sent.</source>
        <translation>Rien n&apos;a été envoyé.</translation>
    </message>
</context>
<context>
    <name>CurveCsv</name>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is not one of ms, red, green, blue, level or luminance</source>
        <translation>la colonne « %1 » n&apos;est aucune de ms, red, green, blue, level ou luminance</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is named twice</source>
        <translation>la colonne « %1 » est nommée deux fois</translation>
    </message>
    <message>
        <source>a colour needs the three columns red, green and blue</source>
        <translation>une couleur demande les trois colonnes red, green et blue</translation>
    </message>
    <message>
        <source>no column of levels (level or luminance) or colours (red, green, blue)</source>
        <translation>aucune colonne de niveaux (level ou luminance) ni de couleurs (red, green, blue)</translation>
    </message>
    <message>
        <source>%1 columns: a curve has 1 to 5 (level; ms,level; red,green,blue; ms,red,green,blue[,luminance])</source>
        <translation>%1 colonnes : une courbe en a de 1 à 5 (level ; ms,level ; red,green,blue ; ms,red,green,blue[,luminance])</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; is not a whole number</source>
        <translation>la valeur de %1 « %2 » n&apos;est pas un nombre entier</translation>
    </message>
    <message>
        <source>the %1 %2 is not 0 to %3</source>
        <translation>la valeur de %1 %2 n&apos;est pas comprise entre 0 et %3</translation>
    </message>
    <message>
        <source>%1 columns where the curve has %2</source>
        <translation>%1 colonnes là où la courbe en a %2</translation>
    </message>
    <message>
        <source>more than %1 rows: a pulse lasts at most %1 ms</source>
        <translation>plus de %1 lignes : une impulsion dure au plus %1 ms</translation>
    </message>
    <message>
        <source>time</source>
        <translation>temps</translation>
    </message>
    <message>
        <source>the time %1 ms where %2 ms comes next; one row per millisecond, in order, from 0</source>
        <translation>le temps %1 ms là où %2 ms vient ensuite ; une ligne par milliseconde, dans l&apos;ordre, à partir de 0</translation>
    </message>
    <message>
        <source>level</source>
        <translation>niveau</translation>
    </message>
    <message>
        <source>red</source>
        <translation>rouge</translation>
    </message>
    <message>
        <source>green</source>
        <translation>vert</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>bleu</translation>
    </message>
    <message>
        <source>the file holds no row of a curve</source>
        <translation>le fichier ne contient aucune ligne de courbe</translation>
    </message>
</context>
<context>
    <name>DemoDevice</name>
    <message>
        <source>The device simulator luxora-devsim was not found beside LUXORA or on the PATH.</source>
        <translation>Le simulateur d&apos;appareil luxora-devsim est introuvable, ni à côté de LUXORA ni dans le PATH.</translation>
    </message>
</context>
<context>
    <name>DeviceBackup</name>
    <message>
        <source>the sequence %1</source>
        <translation>la séquence %1</translation>
    </message>
    <message>
        <source>the pulse %1</source>
        <translation>l&apos;impulsion %1</translation>
    </message>
    <message>
        <source>the pulses %1</source>
        <translation>les impulsions %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>holds the pulse &quot;%1&quot;, not &quot;%2&quot;: a pulse file is named after its pulse</source>
        <translation>contient l&apos;impulsion « %1 », pas « %2 » : un fichier d&apos;impulsion porte le nom de son impulsion</translation>
    </message>
    <message>
        <source>holds neither %1 nor %2/*%3</source>
        <translation>ne contient ni %1 ni %2/*%3</translation>
    </message>
    <message>
        <source>replaces %1</source>
        <translation>remplace %1</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>garde %1</translation>
    </message>
    <message>
        <source>adds %1</source>
        <translation>ajoute %1</translation>
    </message>
    <message>
        <source>The device holds no text</source>
        <translation>L&apos;appareil ne contient aucun texte</translation>
    </message>
    <message>
        <source>The device holds 1 text</source>
        <translation>L&apos;appareil contient 1 texte</translation>
    </message>
    <message>
        <source>The device holds %1 texts</source>
        <translation>L&apos;appareil contient %1 textes</translation>
    </message>
    <message>
        <source>: this </source>
        <translation> : cette restauration </translation>
    </message>
    <message>
        <source>the device holds %1 texts and these would add %2, %3 at most</source>
        <translation>l&apos;appareil contient %1 textes et ceux-ci en ajouteraient %2, %3 au plus</translation>
    </message>
    <message>
        <source>is a backup that was never finished (it holds %1)</source>
        <translation>est une sauvegarde jamais terminée (il contient %1)</translation>
    </message>
</context>
<context>
    <name>DeviceBackupActions</name>
    <message>
        <source>Back Up Device</source>
        <translation>Sauvegarder l&apos;appareil</translation>
    </message>
    <message>
        <source>Restore Device</source>
        <translation>Restaurer l&apos;appareil</translation>
    </message>
    <message>
        <source>Back Up Device...</source>
        <translation>Sauvegarder l&apos;appareil...</translation>
    </message>
    <message>
        <source>Restore Device...</source>
        <translation>Restaurer l&apos;appareil...</translation>
    </message>
    <message>
        <source>Uploading %1 of %2:
%3</source>
        <translation>Envoi %1 sur %2 :
%3</translation>
    </message>
    <message>
        <source>Listing the device again to check what it holds...</source>
        <translation>Nouvelle lecture de l&apos;appareil pour vérifier ce qu&apos;il contient...</translation>
    </message>
    <message>
        <source>The device has not answered the last upload yet.</source>
        <translation>L&apos;appareil n&apos;a pas encore répondu au dernier envoi.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>Back Up Device: a new or empty folder</source>
        <translation>Sauvegarder l&apos;appareil : un dossier nouveau ou vide</translation>
    </message>
    <message>
        <source>The device&apos;s %1 pulses and %2 sequence are saved in %3.</source>
        <translation>Impulsions de l&apos;appareil : %1, séquence : %2 ; enregistrées dans %3.</translation>
    </message>
    <message>
        <source>Some pulses share a name; each is kept, these under a numbered file name: %1.</source>
        <translation>Des impulsions portent le même nom ; chacune est gardée, celles-ci sous un nom de fichier numéroté : %1.</translation>
    </message>
    <message>
        <source>

The device listed %1 texts more, which LUXORA cannot hold (20 at most): they were not saved.</source>
        <translation>

L&apos;appareil a listé %1 textes de plus, que LUXORA ne peut pas garder (20 au plus) : ils n&apos;ont pas été enregistrés.</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stopping once the device has answered the upload under way...</source>
        <translation>Arrêt dès que l&apos;appareil aura répondu à l&apos;envoi en cours...</translation>
    </message>
    <message>
        <source>All %1 texts were uploaded, and the device holds each as sent.</source>
        <translation>Les %1 textes ont été envoyés, et l&apos;appareil contient chacun tel qu&apos;il a été envoyé.</translation>
    </message>
    <message>
        <source>The restore stopped at %1

%2</source>
        <translation>La restauration s&apos;est arrêtée à %1

%2</translation>
    </message>
    <message>
        <source>

Restore would refuse this backup as it stands, the device&apos;s texts being saved as they are: %1</source>
        <translation>

La restauration refuserait cette sauvegarde telle quelle, les textes de l&apos;appareil étant enregistrés tels quels : %1</translation>
    </message>
    <message>
        <source>

Its name may not last a power cut: %1</source>
        <translation>

Son nom pourrait ne pas survivre à une coupure de courant : %1</translation>
    </message>
</context>
<context>
    <name>DeviceFiles</name>
    <message>
        <source>is neither a pulse text nor an event text (it begins with neither &quot;&lt;impulse&gt;&quot; nor &quot;&lt;event&gt;&quot;)</source>
        <translation>n&apos;est ni un texte d&apos;impulsion ni un texte d&apos;événement (il ne commence ni par « &lt;impulse&gt; » ni par « &lt;event&gt; »)</translation>
    </message>
</context>
<context>
    <name>DeviceLink</name>
    <message>
        <source>LUXORA has not begun to look for the device.</source>
        <translation>LUXORA n&apos;a pas encore commencé à chercher l&apos;appareil.</translation>
    </message>
    <message>
        <source>No device was found. Plug it in: LUXORA finds it by itself.</source>
        <translation>Aucun appareil trouvé. Branchez-le : LUXORA le trouve tout seul.</translation>
    </message>
    <message>
        <source>LUXORA is still looking for the device.</source>
        <translation>LUXORA cherche encore l&apos;appareil.</translation>
    </message>
    <message>
        <source>The device is still sending its pulses and its sequence.</source>
        <translation>L&apos;appareil envoie encore ses impulsions et sa séquence.</translation>
    </message>
    <message>
        <source>The device has not answered the last upload yet.</source>
        <translation>L&apos;appareil n&apos;a pas encore répondu au dernier envoi.</translation>
    </message>
    <message>
        <source>The device did not confirm the last upload: it is listed again first, to know what it holds.</source>
        <translation>L&apos;appareil n&apos;a pas confirmé le dernier envoi : il est d&apos;abord listé à nouveau, pour savoir ce qu&apos;il contient.</translation>
    </message>
    <message>
        <source>the device sent no line of its listing for %1 s</source>
        <translation>l&apos;appareil n&apos;a envoyé aucune ligne de sa liste pendant %1 s</translation>
    </message>
    <message>
        <source>the device went away during its listing</source>
        <translation>l&apos;appareil a disparu pendant sa liste</translation>
    </message>
    <message>
        <source>The device holds %1 texts, as many as it can.</source>
        <translation>L&apos;appareil contient %1 textes, autant qu&apos;il le peut.</translation>
    </message>
    <message>
        <source>The device&apos;s list holds no pulse entry %1.</source>
        <translation>La liste de l&apos;appareil ne contient pas d&apos;impulsion n° %1.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>&quot;%1&quot; is not a valid integer value</source>
        <translation>« %1 » n&apos;est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division par zéro</translation>
    </message>
</context>
<context>
    <name>EventText</name>
    <message>
        <source>&quot;%1&quot; is not a valid date</source>
        <translation>« %1 » n&apos;est pas une date valide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid time</source>
        <translation>« %1 » n&apos;est pas une heure valide</translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message>
        <source>cannot be read: %1</source>
        <translation>ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>cannot be written: %1</source>
        <translation>ne peut pas être écrit : %1</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>is a named pipe (FIFO), not a file</source>
        <translation>est un tube nommé (FIFO), pas un fichier</translation>
    </message>
    <message>
        <source>is a device, not a file</source>
        <translation>est un périphérique, pas un fichier</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>is larger than %1 bytes, far more than any pulse or event text</source>
        <translation>fait plus de %1 octets, bien plus que tout texte d&apos;impulsion ou d&apos;événement</translation>
    </message>
    <message>
        <source>not a readable folder</source>
        <translation>dossier illisible</translation>
    </message>
    <message>
        <source>is an input of this command (%1), not written over</source>
        <translation>est une entrée de cette commande (%1), il n&apos;est pas écrasé</translation>
    </message>
</context>
<context>
    <name>FitTiming</name>
    <message>
        <source>the flashes do not fix the frames&apos; times: each lies within one exposure, whose light does not change as the frames move; a longer pulse (a ramp) or a shorter exposure fixes them</source>
        <translation>les flashs ne fixent pas les instants des images : chacun tombe dans une seule pose, dont la lumière ne change pas quand les images se décalent ; une impulsion plus longue (une rampe) ou une pose plus courte les fixe</translation>
    </message>
    <message>
        <source>no flash found: no frame stands %1 times the noise above the background</source>
        <translation>aucun flash trouvé : aucune image ne dépasse le fond de %1 fois le bruit</translation>
    </message>
    <message>
        <source>too few frames: the curve has %1, a fit needs %2 or more</source>
        <translation>trop peu d&apos;images : la courbe en a %1, un ajustement en demande %2 ou plus</translation>
    </message>
    <message>
        <source>the frame rate is unknown: give it, or the camera&apos;s times, or record two flashes or more</source>
        <translation>la cadence d&apos;images est inconnue : donnez-la, ou les temps de la caméra, ou enregistrez deux flashs ou plus</translation>
    </message>
    <message>
        <source>too few frames to fit: most are saturated or belong to flashes that match no firing</source>
        <translation>trop peu d&apos;images pour l&apos;ajustement : la plupart sont saturées ou appartiennent à des flashs qui ne correspondent à aucun déclenchement</translation>
    </message>
    <message>
        <source>the sequence fires endlessly, so the flashes alone cannot tell which firings they are: give about when the first frame was taken, or the camera&apos;s times</source>
        <translation>la séquence se déclenche sans fin, les flashs seuls ne disent donc pas quels déclenchements ils sont : donnez à peu près quand la première image a été prise, ou les temps de la caméra</translation>
    </message>
    <message>
        <source>the flashes fit the firings from #%1 (first frame at about %2) and from #%3 (at about %4) alike: give about when the first frame was taken, within %5 s</source>
        <translation>les flashs s&apos;accordent aussi bien aux déclenchements à partir du n°%1 (première image vers %2) qu&apos;à partir du n°%3 (vers %4) : donnez à peu près quand la première image a été prise, à %5 s près</translation>
    </message>
    <message>
        <source>no firing near the flashes: the first flash is at about %1, the sequence fires every %2 s from %3</source>
        <translation>aucun déclenchement près des flashs : le premier flash est vers %1, la séquence se déclenche toutes les %2 s à partir de %3</translation>
    </message>
    <message>
        <source>the exposure (%1 ms) is longer than the frame period (%2 ms): a frame cannot expose for longer than it lasts</source>
        <translation>la pose (%1 ms) est plus longue que la période des images (%2 ms) : une image ne peut pas poser plus longtemps qu&apos;elle ne dure</translation>
    </message>
    <message>
        <source>the exposure must be a number of milliseconds above 0</source>
        <translation>la pose doit être un nombre de millisecondes supérieur à 0</translation>
    </message>
    <message>
        <source>the frame rate must be a number above 0</source>
        <translation>la cadence d&apos;images doit être un nombre supérieur à 0</translation>
    </message>
    <message>
        <source>every frame of the flashes is at or above the saturation level %1 (the background is about %2): nothing is left to fit; give the level at which the camera clips</source>
        <translation>toutes les images des flashs sont au niveau de saturation %1 ou au-dessus (le fond est d&apos;environ %2) : il ne reste rien à ajuster ; donnez le niveau auquel la caméra écrête</translation>
    </message>
    <message>
        <source>the frame rate %1 fps does not fit the flashes: their spacing says about %2 fps</source>
        <translation>la cadence de %1 i/s ne convient pas aux flashs : leur espacement indique environ %2 i/s</translation>
    </message>
    <message>
        <source>the frames fit nearly as well with the %1 moved by %2 ms: the flashes do not tell the two apart; %3</source>
        <translation>les images s&apos;ajustent presque aussi bien avec %1 décalée de %2 ms : les flashs ne distinguent pas les deux ; %3</translation>
    </message>
    <message>
        <source>frame period (the farthest frames)</source>
        <translation>la période des images (les images les plus éloignées)</translation>
    </message>
    <message>
        <source>first frame</source>
        <translation>la première image</translation>
    </message>
    <message>
        <source>the flashes fit as well with the frames moved by a whole frame: %1</source>
        <translation>les flashs s&apos;ajustent aussi bien avec les images décalées d&apos;une image entière : %1</translation>
    </message>
    <message>
        <source>the flashes do not fix the frames&apos; times: at starts %1 ms from the fit, which fit within the noise, no exposure sees the light change (the pulse&apos;s edges fall between or inside exposures); %2</source>
        <translation>les flashs ne fixent pas les instants des images : à des débuts à %1 ms de l&apos;ajustement, qui s&apos;ajustent dans le bruit, aucune pose ne voit la lumière changer (les fronts de l&apos;impulsion tombent entre les poses ou à l&apos;intérieur) ; %2</translation>
    </message>
    <message>
        <source>an exposure closer to the frame period, a pulse with slower edges (a ramp of at least %1 ms) or more flashes would fix it</source>
        <translation>une pose plus proche de la période des images, une impulsion aux fronts plus lents (une rampe d&apos;au moins %1 ms) ou davantage de flashs le fixeraient</translation>
    </message>
    <message>
        <source>the flashes fix the first frame&apos;s time only to %1 ms, more than a frame: %2</source>
        <translation>les flashs ne fixent l&apos;instant de la première image qu&apos;à %1 ms près, plus qu&apos;une image : %2</translation>
    </message>
    <message>
        <source>the model does not fit the frames (chi-square %1 per degree of freedom, above %2): check the pulse, the exposure and the saturation level</source>
        <translation>le modèle ne s&apos;ajuste pas aux images (khi-deux %1 par degré de liberté, au-dessus de %2) : vérifiez l&apos;impulsion, la pose et le niveau de saturation</translation>
    </message>
</context>
<context>
    <name>FitsFile</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: NAXIS %2</source>
        <translation>%1 : NAXIS %2</translation>
    </message>
    <message>
        <source>%1: the region holds no row of that field</source>
        <translation>%1 : la région ne contient aucune ligne de cette trame</translation>
    </message>
</context>
<context>
    <name>FitsRecording</name>
    <message>
        <source>%1: holds no FITS image</source>
        <translation>%1 : ne contient aucune image FITS</translation>
    </message>
    <message>
        <source>%1: cannot be read (not a file)</source>
        <translation>%1 : illisible (ce n&apos;est pas un fichier)</translation>
    </message>
    <message>
        <source>%1: not an image or a cube of images</source>
        <translation>%1 : ni une image ni un cube d&apos;images</translation>
    </message>
    <message>
        <source>A cube&apos;s DATE-OBS dates its first frame only: no camera times.</source>
        <translation>Le DATE-OBS d&apos;un cube ne date que sa première image : pas d&apos;heures de la caméra.</translation>
    </message>
    <message>
        <source>%1: not a mono or colour image</source>
        <translation>%1 : ni une image monochrome ni une image en couleur</translation>
    </message>
    <message>
        <source>%1: an image of another size than %2&apos;s</source>
        <translation>%1 : une image d&apos;une autre taille que celle de %2</translation>
    </message>
    <message>
        <source>Not every image has a DATE-OBS LUXORA reads: the images are taken in the order of their names, without camera times.</source>
        <translation>Toutes les images n&apos;ont pas un DATE-OBS lisible par LUXORA : les images sont prises dans l&apos;ordre de leurs noms, sans heures de la caméra.</translation>
    </message>
    <message>
        <source>The images&apos; samples have no fixed range: no saturation level is known.</source>
        <translation>Les échantillons des images n&apos;ont pas d&apos;étendue fixe : aucun niveau de saturation n&apos;est connu.</translation>
    </message>
    <message>
        <source>mean of %1,%2,%3,%4</source>
        <translation>moyenne de %1,%2,%3,%4</translation>
    </message>
    <message>
        <source>%1: %2 times for %3 frames</source>
        <translation>%1 : %2 heures pour %3 images</translation>
    </message>
    <message>
        <source>%1: cannot be made</source>
        <translation>%1 : ne peut être créé</translation>
    </message>
    <message>
        <source>%1: is the recording itself; it is never changed</source>
        <translation>%1 : c&apos;est l&apos;enregistrement lui-même ; il n&apos;est jamais modifié</translation>
    </message>
    <message>
        <source>%1: cannot be written</source>
        <translation>%1 : ne peut être écrit</translation>
    </message>
    <message>
        <source>a region of one row holds one field only</source>
        <translation>une région d&apos;une seule ligne ne contient qu&apos;une trame</translation>
    </message>
    <message>
        <source>DATE-OBS dates frames, not fields: no camera times.</source>
        <translation>DATE-OBS date des images, pas des trames : pas d&apos;heures de la caméra.</translation>
    </message>
</context>
<context>
    <name>FlashSequence</name>
    <message>
        <source>the sequence&apos;s period &quot;%1&quot; is not a whole number of seconds above 0: it fires nothing to time by</source>
        <translation>la période « %1 » de la séquence n&apos;est pas un nombre entier de secondes supérieur à 0 : elle ne déclenche rien qui permette de dater</translation>
    </message>
    <message>
        <source>the sequence&apos;s repeat &quot;%1&quot; fires nothing to time by</source>
        <translation>la répétition « %1 » de la séquence ne déclenche rien qui permette de dater</translation>
    </message>
    <message>
        <source>the sequence fires the pulse %1, the pulse text is %2</source>
        <translation>la séquence déclenche l&apos;impulsion %1, le texte d&apos;impulsion est %2</translation>
    </message>
    <message>
        <source>the pulse %1 is dark: it gives no light to time by</source>
        <translation>l&apos;impulsion %1 est noire : elle ne donne aucune lumière qui permette de dater</translation>
    </message>
</context>
<context>
    <name>FrameFit</name>
    <message>
        <source>the fit was cancelled</source>
        <translation>l&apos;ajustement a été annulé</translation>
    </message>
</context>
<context>
    <name>FrameRegion</name>
    <message>
        <source>the region %1,%2,%3,%4 does not lie within the %5x%6 frame</source>
        <translation>la région %1,%2,%3,%4 ne tient pas dans l&apos;image de %5x%6</translation>
    </message>
</context>
<context>
    <name>GpsState</name>
    <message>
        <source>Received</source>
        <translation>Reçu</translation>
    </message>
    <message>
        <source>Awaiting</source>
        <translation>Attente</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Almanach</source>
        <translation>Almanach</translation>
    </message>
</context>
<context>
    <name>LightCurve</name>
    <message>
        <source>holds no header row</source>
        <translation>ne contient pas de ligne d&apos;en-tête</translation>
    </message>
    <message>
        <source>holds no frame after its header row</source>
        <translation>ne contient aucune image après sa ligne d&apos;en-tête</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>has no column &quot;%1&quot;; its columns are %2</source>
        <translation>n&apos;a pas de colonne « %1 » ; ses colonnes sont %2</translation>
    </message>
    <message>
        <source>no column holds a number to take as the signal</source>
        <translation>aucune colonne ne contient de nombre à prendre comme signal</translation>
    </message>
    <message>
        <source>has %1 fields, the column &quot;%2&quot; is field %3</source>
        <translation>a %1 champs, la colonne « %2 » est le champ %3</translation>
    </message>
    <message>
        <source>the frame number &quot;%1&quot; is not a whole number</source>
        <translation>le numéro d&apos;image « %1 » n&apos;est pas un nombre entier</translation>
    </message>
    <message>
        <source>the frame number %1 does not follow %2</source>
        <translation>le numéro d&apos;image %1 ne suit pas %2</translation>
    </message>
    <message>
        <source>: is not a file</source>
        <translation> : n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>: cannot be read: </source>
        <translation> : ne peut pas être lu : </translation>
    </message>
    <message>
        <source>: is larger than %1 MB</source>
        <translation> : fait plus de %1 Mo</translation>
    </message>
    <message>
        <source>: is not text (UTF-16 without its byte-order mark?): save it as UTF-8 or CSV</source>
        <translation> : n&apos;est pas du texte (UTF-16 sans sa marque d&apos;ordre des octets ?) : enregistrez-le en UTF-8 ou en CSV</translation>
    </message>
    <message>
        <source>holds no header row: no line names the columns above its numbers</source>
        <translation>ne contient aucune ligne d&apos;en-tête : aucune ligne ne nomme les colonnes au-dessus de ses nombres</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; is neither ISO 8601, seconds nor a time of day</source>
        <translation>le temps « %1 » n&apos;est ni ISO 8601, ni des secondes, ni une heure du jour</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; is a time of day without a date: give the date of the recording</source>
        <translation>le temps « %1 » est une heure du jour sans date : donnez la date de l&apos;enregistrement</translation>
    </message>
</context>
<context>
    <name>ListingStore</name>
    <message>
        <source>The store holds %1 texts already</source>
        <translation>La mémoire contient déjà %1 textes</translation>
    </message>
    <message>
        <source>The store holds no pulse entry %1</source>
        <translation>La mémoire ne contient pas d&apos;impulsion numéro %1</translation>
    </message>
</context>
<context>
    <name>MappedWindow</name>
    <message>
        <source>%1: cannot be mapped (%2)</source>
        <translation>%1 : ne peut être projeté en mémoire (%2)</translation>
    </message>
</context>
<context>
    <name>PlanningBox</name>
    <message>
        <source>Planning</source>
        <translation>Planification</translation>
    </message>
    <message>
        <source>UTC ±</source>
        <translation>UTC ±</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>&amp;Keep dark at</source>
        <translation>&amp;Garder sombre à</translation>
    </message>
    <message>
        <source>&amp;Camera exposure:</source>
        <translation>P&amp;ose de la caméra :</translation>
    </message>
</context>
<context>
    <name>PortStatus</name>
    <message>
        <source>&amp;Port</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>&amp;Search Again</source>
        <translation>&amp;Chercher à nouveau</translation>
    </message>
    <message>
        <source>Try every serial port again now, from the first</source>
        <translation>Essayer de nouveau chaque port série, maintenant, depuis le premier</translation>
    </message>
    <message>
        <source>Port %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>The serial port the device answers on</source>
        <translation>Le port série sur lequel l&apos;appareil répond</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>No serial port is listed</source>
        <translation>Aucun port série n&apos;est listé</translation>
    </message>
</context>
<context>
    <name>PortTrouble</name>
    <message>
        <source>Permission denied: add your user to the dialout group (sudo usermod -aG dialout $USER), then log in again</source>
        <translation>Permission refusée : ajoutez votre utilisateur au groupe dialout (sudo usermod -aG dialout $USER), puis reconnectez-vous</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>utilisé par un autre programme</translation>
    </message>
    <message>
        <source>CTS off</source>
        <translation>CTS inactif</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>pas de réponse</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>cannot be opened: %1</source>
        <translation>ne peut pas être ouvert : %1</translation>
    </message>
</context>
<context>
    <name>PulseAnswers</name>
    <message>
        <source>Device listed again</source>
        <translation>Nouvelle liste de l&apos;appareil</translation>
    </message>
    <message>
        <source>The device has listed its pulses again. The pulse %1 shown has changes the device does not hold.</source>
        <translation>L&apos;appareil a de nouveau listé ses impulsions. L&apos;impulsion %1 affichée a des modifications que l&apos;appareil ne contient pas.</translation>
    </message>
    <message>
        <source>Keep my edits</source>
        <translation>Garder mes modifications</translation>
    </message>
    <message>
        <source>Take the device&apos;s</source>
        <translation>Prendre celle de l&apos;appareil</translation>
    </message>
    <message>
        <source>Device listed</source>
        <translation>Appareil listé</translation>
    </message>
    <message>
        <source>The device has listed its pulses. The pulse shown is not one of them and was not sent: keep it as a new pulse of the device, under a name you give, or discard it ?</source>
        <translation>L&apos;appareil a listé ses impulsions. L&apos;impulsion affichée n&apos;en fait pas partie et n&apos;a pas été envoyée : la garder comme nouvelle impulsion de l&apos;appareil, sous un nom que vous donnez, ou l&apos;abandonner ?</translation>
    </message>
    <message>
        <source>Keep as a new pulse...</source>
        <translation>Garder comme nouvelle impulsion...</translation>
    </message>
    <message>
        <source>Discard it</source>
        <translation>L&apos;abandonner</translation>
    </message>
</context>
<context>
    <name>PulseChart</name>
    <message>
        <source>Time (ms)</source>
        <translation>Temps (ms)</translation>
    </message>
</context>
<context>
    <name>PulseCurveActions</name>
    <message>
        <source>the picture could not be made</source>
        <translation>l&apos;image n&apos;a pas pu être créée</translation>
    </message>
    <message>
        <source>Export Curve as CSV...</source>
        <translation>Exporter la courbe en CSV...</translation>
    </message>
    <message>
        <source>Export Chart as PNG or SVG...</source>
        <translation>Exporter le graphique en PNG ou SVG...</translation>
    </message>
    <message>
        <source>Import Curve from CSV...</source>
        <translation>Importer une courbe CSV...</translation>
    </message>
    <message>
        <source>Export Curve</source>
        <translation>Exporter la courbe</translation>
    </message>
    <message>
        <source>There is no curve to export.</source>
        <translation>Il n&apos;y a aucune courbe à exporter.</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>

Nothing was saved.</source>
        <translation>

Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>Export Chart</source>
        <translation>Exporter le graphique</translation>
    </message>
    <message>
        <source>PNG images (*.png);;SVG images (*.svg)</source>
        <translation>Images PNG (*.png);;Images SVG (*.svg)</translation>
    </message>
    <message>
        <source>%1: the chart is saved as a PNG (.png) or SVG (.svg) picture.

Nothing was saved.</source>
        <translation>%1 : le graphique s&apos;enregistre en image PNG (.png) ou SVG (.svg).

Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>Import Curve</source>
        <translation>Importer une courbe</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.txt);;All files (*)</source>
        <translation>Fichiers CSV (*.csv *.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>

The design is left as it was.</source>
        <translation>

Le dessin reste tel quel.</translation>
    </message>
</context>
<context>
    <name>PulseDraft</name>
    <message>
        <source>A pulse lasts 1 to 200 ms: &quot;%1&quot; is not a duration.</source>
        <translation>Une impulsion dure de 1 à 200 ms : « %1 » n&apos;est pas une durée.</translation>
    </message>
    <message>
        <source>A pulse lasts 1 to 200 ms: it cannot last %1 ms.</source>
        <translation>Une impulsion dure de 1 à 200 ms : elle ne peut pas durer %1 ms.</translation>
    </message>
    <message>
        <source>This pulse&apos;s curve was not drawn by a waveform: it lasts %1 ms and has no samples for %2 ms. Choose a waveform to draw the pulse for another duration.</source>
        <translation>La courbe de cette impulsion n&apos;a pas été tracée par une forme d&apos;onde : elle dure %1 ms et n&apos;a pas d&apos;échantillons pour %2 ms. Choisissez une forme d&apos;onde pour tracer l&apos;impulsion sur une autre durée.</translation>
    </message>
    <message>
        <source>The pulse has no curve for %1 ms: choose a waveform first.</source>
        <translation>L&apos;impulsion n&apos;a pas de courbe pour %1 ms : choisissez d&apos;abord une forme d&apos;onde.</translation>
    </message>
    <message>
        <source>Unknown waveform kind %1.</source>
        <translation>Forme d&apos;onde inconnue %1.</translation>
    </message>
    <message>
        <source>A %1 cannot be drawn at level 0, the level of a black or nearly black colour: choose a brighter colour.</source>
        <translation>La forme %1 ne peut pas être tracée au niveau 0, celui d&apos;une couleur noire ou presque : choisissez une couleur plus claire.</translation>
    </message>
    <message>
        <source>This pulse is dark throughout: there is no brightness to colour. Choose a waveform to draw it in a colour.</source>
        <translation>Cette impulsion est noire de bout en bout : il n&apos;y a aucune luminosité à colorer. Choisissez une forme d&apos;onde pour la tracer dans une couleur.</translation>
    </message>
    <message>
        <source>The lamp is dark: there is no colour to draw in. Choose a colour first.</source>
        <translation>La lampe est éteinte : il n&apos;y a pas de couleur pour dessiner. Choisissez d&apos;abord une couleur.</translation>
    </message>
</context>
<context>
    <name>PulseFileActions</name>
    <message>
        <source>Save Pulse</source>
        <translation>Enregistrer l&apos;impulsion</translation>
    </message>
    <message>
        <source>Load Pulse</source>
        <translation>Charger une impulsion</translation>
    </message>
    <message>
        <source>Pulse files (*.imp);;All files (*)</source>
        <translation>Fichiers d&apos;impulsion (*.imp);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save Pulse...</source>
        <translation>Enregistrer l&apos;impulsion...</translation>
    </message>
    <message>
        <source>Load Pulse...</source>
        <translation>Charger une impulsion...</translation>
    </message>
    <message>
        <source>%1: the file names the pulse it holds, and &quot;%2&quot; cannot name a pulse. %3

Nothing was saved.</source>
        <translation>%1 : le fichier porte le nom de l&apos;impulsion qu&apos;il contient, et « %2 » ne peut pas nommer une impulsion. %3

Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>the pulse cannot be saved as it stands: %1</source>
        <translation>l&apos;impulsion ne peut pas être enregistrée telle quelle : %1</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>The design is left as it was.</source>
        <translation>Le dessin reste tel quel.</translation>
    </message>
</context>
<context>
    <name>PulseManagement</name>
    <message>
        <source>Duplicate Pulse...</source>
        <translation>Dupliquer l&apos;impulsion...</translation>
    </message>
    <message>
        <source>This file already exists</source>
        <translation>Ce fichier existe déjà</translation>
    </message>
    <message>
        <source>The device holds %1 texts, as many as it can: delete a pulse before making a new one.</source>
        <translation>L&apos;appareil contient %1 textes, autant qu&apos;il peut : supprimez une impulsion avant d&apos;en créer une nouvelle.</translation>
    </message>
    <message>
        <source>The device listed its pulses again meanwhile, and the pulse %1 is no longer there as it was. Nothing was sent.</source>
        <translation>L&apos;appareil a entre-temps listé ses impulsions à nouveau, et l&apos;impulsion %1 n&apos;y est plus telle qu&apos;elle était. Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>New file</source>
        <translation>Nouveau fichier</translation>
    </message>
    <message>
        <source>New Pulse</source>
        <translation>Nouvelle impulsion</translation>
    </message>
    <message>
        <source>Duplicate pulse</source>
        <translation>Dupliquer l&apos;impulsion</translation>
    </message>
    <message>
        <source>Choose the pulse to duplicate first.</source>
        <translation>Choisissez d&apos;abord l&apos;impulsion à dupliquer.</translation>
    </message>
    <message>
        <source>The pulse shown has changes the device does not hold. Duplicate copies the pulse as the device holds it, and the changes are not kept. Continue ?</source>
        <translation>L&apos;impulsion affichée a des modifications que l&apos;appareil ne contient pas. Dupliquer copie l&apos;impulsion telle que l&apos;appareil la contient, et les modifications ne sont pas gardées. Continuer ?</translation>
    </message>
    <message>
        <source>Duplicate Pulse</source>
        <translation>Dupliquer l&apos;impulsion</translation>
    </message>
    <message>
        <source>The device&apos;s text of this pulse has no name line to change.</source>
        <translation>Le texte de cette impulsion dans l&apos;appareil n&apos;a pas de ligne de nom à changer.</translation>
    </message>
    <message>
        <source>Rename pulse</source>
        <translation>Renommer l&apos;impulsion</translation>
    </message>
    <message>
        <source>Choose the pulse to rename first.</source>
        <translation>Choisissez d&apos;abord l&apos;impulsion à renommer.</translation>
    </message>
    <message>
        <source>Rename Pulse</source>
        <translation>Renommer l&apos;impulsion</translation>
    </message>
    <message>
        <source>This pulse already exists</source>
        <translation>Cette impulsion existe déjà</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>This file is used by sequence. Continue renaming ?</source>
        <translation>Ce fichier est utilisé par la séquence. Continuer le renommage ?</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Supprimer le fichier</translation>
    </message>
    <message>
        <source>Choose the pulse to delete first.</source>
        <translation>Choisissez d&apos;abord l&apos;impulsion à supprimer.</translation>
    </message>
    <message>
        <source>This pulse file will be deleted. Continue ?</source>
        <translation>Ce fichier d&apos;impulsion sera supprimé. Continuer ?</translation>
    </message>
    <message>
        <source>Pulse: %1</source>
        <translation>Impulsion : %1</translation>
    </message>
    <message>
        <source>This file is used by sequence. Continue erasing ?</source>
        <translation>Ce fichier est utilisé par la séquence. Continuer la suppression ?</translation>
    </message>
</context>
<context>
    <name>PulseNames</name>
    <message>
        <source>A pulse name needs at least one character other than a space.</source>
        <translation>Un nom d&apos;impulsion demande au moins un caractère autre qu&apos;une espace.</translation>
    </message>
    <message>
        <source>A pulse name cannot hold a control character.</source>
        <translation>Un nom d&apos;impulsion ne peut pas contenir de caractère de contrôle.</translation>
    </message>
    <message>
        <source>A pulse name cannot hold &quot;%1&quot;: the characters $ % &lt; &gt; / \ have a meaning in the device&apos;s commands and file names.</source>
        <translation>Un nom d&apos;impulsion ne peut pas contenir « %1 » : les caractères $ % &lt; &gt; / \ ont un sens dans les commandes et les noms de fichiers de l&apos;appareil.</translation>
    </message>
    <message>
        <source>A pulse name cannot begin with &quot;.&quot;: the device would hide its file.</source>
        <translation>Un nom d&apos;impulsion ne peut pas commencer par « . » : l&apos;appareil cacherait son fichier.</translation>
    </message>
    <message>
        <source>A pulse name can be %1 bytes long at most (it is %2): the device&apos;s file name holds the name and &quot;.imp&quot;.</source>
        <translation>Un nom d&apos;impulsion fait au plus %1 octets (il en fait %2) : le nom de fichier de l&apos;appareil contient le nom et « .imp ».</translation>
    </message>
</context>
<context>
    <name>PulsePreview</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>There is no curve to play: choose a pulse, a waveform or draw one.</source>
        <translation>Il n&apos;y a aucune courbe à jouer : choisissez une impulsion, une forme d&apos;onde ou dessinez-en une.</translation>
    </message>
</context>
<context>
    <name>PulseText</name>
    <message>
        <source>The pulse lasts %1 ms but the chart holds only %2 bars.</source>
        <translation>L&apos;impulsion dure %1 ms mais le graphique ne contient que %2 barres.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Affiche l&apos;aide sur les options de la ligne de commande.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Affiche l&apos;aide, options propres à Qt comprises.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche les informations de version.</translation>
    </message>
</context>
<context>
    <name>QtSerialBackend</name>
    <message>
        <source>in use by another program (%1)</source>
        <translation>utilisé par un autre programme (%1)</translation>
    </message>
</context>
<context>
    <name>ReadoutHtml</name>
    <message>
        <source>Clock</source>
        <translation>Horloge</translation>
    </message>
    <message>
        <source>Sequence as set</source>
        <translation>Séquence telle que réglée</translation>
    </message>
    <message>
        <source>Firings</source>
        <translation>Déclenchements</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>Planification</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Vérifications</translation>
    </message>
    <message>
        <source>Nothing amiss.</source>
        <translation>Rien à signaler.</translation>
    </message>
</context>
<context>
    <name>RecordingPanel</name>
    <message>
        <source>Drag over the frame to choose the region whose light is the signal.</source>
        <translation>Glissez sur l&apos;image pour choisir la région dont la lumière fait le signal.</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Lecture de %1...</translation>
    </message>
    <message>
        <source>Reading cancelled: the curve is the one before.</source>
        <translation>Lecture annulée : la courbe reste celle d&apos;avant.</translation>
    </message>
    <message>
        <source>Not read: %1.</source>
        <translation>Non lu : %1.</translation>
    </message>
    <message>
        <source>Row %1, frame %2</source>
        <translation>Ligne %1, image %2</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2x%3: %n frame(s), region %4,%5,%6,%7.</source>
        <translation>
            <numerusform>%1, %2x%3 : %n image, région %4,%5,%6,%7.</numerusform>
            <numerusform>%1, %2x%3 : %n images, région %4,%5,%6,%7.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading cancelled: no curve was read.</source>
        <translation>Lecture annulée : aucune courbe n&apos;a été lue.</translation>
    </message>
    <message>
        <source>The flashes found in the recording, one picture each</source>
        <translation>Les flashs trouvés dans l&apos;enregistrement, une image chacun</translation>
    </message>
    <message>
        <source>What the reading of the recording has found, or why it stopped</source>
        <translation>Ce que la lecture de l&apos;enregistrement a trouvé, ou pourquoi elle s&apos;est arrêtée</translation>
    </message>
    <message>
        <source>How far the reading of the recording has come</source>
        <translation>L&apos;avancement de la lecture de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Stop reading the recording</source>
        <translation>Arrêter la lecture de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>Annu&amp;ler</translation>
    </message>
</context>
<context>
    <name>RecordingReader</name>
    <message>
        <source>%1: not a recording LUXORA reads</source>
        <translation>%1 : pas un enregistrement que LUXORA sait lire</translation>
    </message>
    <message>
        <source>The region found: %1,%2,%3,%4, where the light varies most.</source>
        <translation>La région trouvée : %1,%2,%3,%4, là où la lumière varie le plus.</translation>
    </message>
    <message>
        <source>The frames come in runs of %1 identical ones: the camera integrates, each run is one exposure of %1 frames.</source>
        <translation>Les images viennent par séries de %1 identiques : la caméra intègre, chaque série est une pose de %1 images.</translation>
    </message>
</context>
<context>
    <name>SequenceFields</name>
    <message>
        <source>No pulse is chosen: choose the pulse the sequence fires.</source>
        <translation>Aucune impulsion choisie : choisissez l&apos;impulsion que la séquence déclenche.</translation>
    </message>
    <message>
        <source>The period is empty: type the seconds between firings.</source>
        <translation>La période est vide : tapez les secondes entre les déclenchements.</translation>
    </message>
    <message>
        <source>Repeat is chosen with 0 typed, which the device reads as an endless cycle.</source>
        <translation>« Répéter » est choisi avec 0 saisi, que l&apos;appareil lit comme un cycle sans fin.</translation>
    </message>
    <message>
        <source>Endless cycle is chosen, but the repeat field holds &quot;%1&quot;, which the device does not read as an endless cycle.</source>
        <translation>« Cycle sans fin » est choisi, mais le champ de répétition contient « %1 », que l&apos;appareil ne lit pas comme un cycle sans fin.</translation>
    </message>
</context>
<context>
    <name>SequencePlanning</name>
    <message>
        <source>a square is a poor choice: its edges may fall between exposures</source>
        <translation>un carré est un mauvais choix : ses fronts peuvent tomber entre les poses</translation>
    </message>
    <message>
        <source>a square of 100 ms or more does nearly as well, one of 20 ms often cannot be timed</source>
        <translation>un carré de 100 ms ou plus fait presque aussi bien, un de 20 ms ne peut souvent pas être daté</translation>
    </message>
    <message>
        <source>pulses as long as the exposure or longer do worse (0.45 ms or more)</source>
        <translation>les impulsions aussi longues que la pose ou plus font moins bien (0.45 ms ou plus)</translation>
    </message>
    <message>
        <source>Pulse for a %1 ms exposure: %2 (about %3 ms on the first frame), or %4 (%5 ms); %6. From the benchmark at %7 ms exposures.</source>
        <translation>Impulsion pour une pose de %1 ms : %2 (environ %3 ms sur la première image), ou %4 (%5 ms) ; %6. D&apos;après le banc d&apos;essai à des poses de %7 ms.</translation>
    </message>
</context>
<context>
    <name>SequenceReadout</name>
    <message>
        <source>d</source>
        <translation>j</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>after the year 9999</source>
        <translation>après l&apos;an 9999</translation>
    </message>
    <message>
        <source> (the computer&apos;s time zone cannot be used)</source>
        <translation> (le fuseau horaire de l&apos;ordinateur est inutilisable)</translation>
    </message>
    <message>
        <source>, local %1 (%2)</source>
        <translation>, locale %1 (%2)</translation>
    </message>
    <message>
        <source>Computer clock: </source>
        <translation>Horloge de l&apos;ordinateur : </translation>
    </message>
    <message>
        <source>Local time: </source>
        <translation>Heure locale : </translation>
    </message>
    <message>
        <source>The device fires by its own GPS time, not by this clock.</source>
        <translation>L&apos;appareil se déclenche sur sa propre heure GPS, pas sur cette horloge.</translation>
    </message>
    <message>
        <source>Start: </source>
        <translation>Début : </translation>
    </message>
    <message>
        <source>Start, local time: </source>
        <translation>Début, heure locale : </translation>
    </message>
    <message>
        <source>Pulse: none chosen</source>
        <translation>Impulsion : aucune choisie</translation>
    </message>
    <message>
        <source>Pulse: %1, %2 ms</source>
        <translation>Impulsion : %1, %2 ms</translation>
    </message>
    <message>
        <source>Pulse: </source>
        <translation>Impulsion : </translation>
    </message>
    <message>
        <source>Period: </source>
        <translation>Période : </translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Repeat: </source>
        <translation>Répétition : </translation>
    </message>
    <message>
        <source>endless cycle</source>
        <translation>cycle sans fin</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>The device is not connected: its pulses and its sequence are not checked.</source>
        <translation>L&apos;appareil n&apos;est pas connecté : ses impulsions et sa séquence ne sont pas vérifiées.</translation>
    </message>
    <message>
        <source>No pulse chosen.</source>
        <translation>Aucune impulsion choisie.</translation>
    </message>
    <message>
        <source>The pulse %1 is not on the device.</source>
        <translation>L&apos;impulsion %1 n&apos;est pas sur l&apos;appareil.</translation>
    </message>
    <message>
        <source>The period is empty: nothing fires.</source>
        <translation>La période est vide : rien ne se déclenche.</translation>
    </message>
    <message>
        <source>The period &quot;%1&quot; cannot be read as whole seconds.</source>
        <translation>La période « %1 » ne peut pas être lue comme des secondes entières.</translation>
    </message>
    <message>
        <source>The period is 0 s: nothing fires.</source>
        <translation>La période est de 0 s : rien ne se déclenche.</translation>
    </message>
    <message>
        <source>The repeat count is empty: nothing fires.</source>
        <translation>Le nombre de répétitions est vide : rien ne se déclenche.</translation>
    </message>
    <message>
        <source>The repeat count &quot;%1&quot; cannot be read.</source>
        <translation>Le nombre de répétitions « %1 » ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The repeat count %1 is zero: nothing fires.</source>
        <translation>Le nombre de répétitions %1 est nul : rien ne se déclenche.</translation>
    </message>
    <message>
        <source>No firing list (see the checks).</source>
        <translation>Pas de liste de déclenchements (voir les vérifications).</translation>
    </message>
    <message>
        <source>Next firing: #%1 %2</source>
        <translation>Prochain déclenchement : n°%1 %2</translation>
    </message>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>in </source>
        <translation>dans </translation>
    </message>
    <message>
        <source>No firing to come.</source>
        <translation>Aucun déclenchement à venir.</translation>
    </message>
    <message>
        <source>Last firing: #%1 %2</source>
        <translation>Dernier déclenchement : n°%1 %2</translation>
    </message>
    <message>
        <source>Span: %1 from the first firing to the last</source>
        <translation>Étendue : %1 du premier déclenchement au dernier</translation>
    </message>
    <message>
        <source>The start is in the past.</source>
        <translation>Le début est dans le passé.</translation>
    </message>
    <message>
        <source>The start is in the past and its one firing is over.</source>
        <translation>Le début est dans le passé et son unique déclenchement est passé.</translation>
    </message>
    <message>
        <source>The start is in the past and all %1 firings are over.</source>
        <translation>Le début est dans le passé et les %1 déclenchements sont tous passés.</translation>
    </message>
    <message>
        <source>%1 ± %2 s</source>
        <translation>%1 ± %2 s</translation>
    </message>
    <message>
        <source>Keep dark: </source>
        <translation>Garder sombre : </translation>
    </message>
    <message>
        <source>Firing #%1 at %2 falls within the moment kept dark (%3); %4 in all.</source>
        <translation>Le déclenchement n°%1 à %2 tombe dans le moment gardé sombre (%3) ; %4 en tout.</translation>
    </message>
    <message>
        <source>No firing falls within it.</source>
        <translation>Aucun déclenchement n&apos;y tombe.</translation>
    </message>
    <message>
        <source>Not sent yet: the device holds no sequence.</source>
        <translation>Pas encore envoyée : l&apos;appareil ne contient aucune séquence.</translation>
    </message>
    <message>
        <source>The sequence listed by the device cannot be read: %1.</source>
        <translation>La séquence listée par l&apos;appareil ne peut pas être lue : %1.</translation>
    </message>
    <message>
        <source>the start date</source>
        <translation>la date de début</translation>
    </message>
    <message>
        <source>the start time</source>
        <translation>l&apos;heure de début</translation>
    </message>
    <message>
        <source>the pulse</source>
        <translation>l&apos;impulsion</translation>
    </message>
    <message>
        <source>the period</source>
        <translation>la période</translation>
    </message>
    <message>
        <source>the repeat</source>
        <translation>la répétition</translation>
    </message>
    <message>
        <source>Device: holds this sequence</source>
        <translation>Appareil : contient cette séquence</translation>
    </message>
    <message>
        <source>Not sent yet: the device&apos;s sequence differs in %1.</source>
        <translation>Pas encore envoyée : la séquence de l&apos;appareil diffère par %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n firing(s)</source>
        <translation>
            <numerusform>%n déclenchement</numerusform>
            <numerusform>%n déclenchements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The start is in the past: %1 firing(s) over; the list starts at the next one, #%2.</source>
        <translation>
            <numerusform>Le début est dans le passé : %1 déclenchement est passé ; la liste commence au suivant, n°%2.</numerusform>
            <numerusform>Le début est dans le passé : %1 déclenchements sont passés ; la liste commence au suivant, n°%2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The start is in the past: %n of %1 firing(s) over.</source>
        <translation>
            <numerusform>Le début est dans le passé : %n déclenchement sur %1 est passé.</numerusform>
            <numerusform>Le début est dans le passé : %n déclenchements sur %1 sont passés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SerHeader</name>
    <message>
        <source>%1: not a SER recording (no LUCAM-RECORDER header)</source>
        <translation>%1 : pas un enregistrement SER (pas d&apos;en-tête LUCAM-RECORDER)</translation>
    </message>
    <message>
        <source>%1: unknown SER colour id %2</source>
        <translation>%1 : identifiant de couleur SER inconnu %2</translation>
    </message>
    <message>
        <source>%1: a pixel depth of %2 bits (SER allows 1 to 16)</source>
        <translation>%1 : une profondeur de %2 bits (SER permet de 1 à 16)</translation>
    </message>
    <message>
        <source>%1: a frame of %2x%3 pixels</source>
        <translation>%1 : une image de %2x%3 pixels</translation>
    </message>
    <message>
        <source>%1: a frame count of %2</source>
        <translation>%1 : un nombre d&apos;images de %2</translation>
    </message>
</context>
<context>
    <name>SerRecording</name>
    <message>
        <source>%1: cannot be read (%2)</source>
        <translation>%1 : illisible (%2)</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>ce n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>The header counts %1 frames; the file holds %2 whole ones: the recording was cut, the frames it holds are read.</source>
        <translation>L&apos;en-tête compte %1 images ; le fichier en contient %2 entières : l&apos;enregistrement a été coupé, les images qu&apos;il contient sont lues.</translation>
    </message>
    <message>
        <source>%1: holds no whole frame</source>
        <translation>%1 : ne contient aucune image entière</translation>
    </message>
    <message>
        <source>The header&apos;s byte-order flag says %1-endian samples; the data are %2-endian and are read so.</source>
        <translation>L&apos;indicateur d&apos;ordre des octets de l&apos;en-tête dit des échantillons %1-endian ; les données sont %2-endian et sont lues ainsi.</translation>
    </message>
    <message>
        <source>The file holds %1 bytes after its %2 frames, not one time for each: no camera times.</source>
        <translation>Le fichier contient %1 octets après ses %2 images, pas une heure pour chacune : pas d&apos;heures de la caméra.</translation>
    </message>
    <message>
        <source>The trailer&apos;s time of frame %1 is zero or before 1970: no camera times.</source>
        <translation>L&apos;heure de l&apos;image %1 dans la fin du fichier est nulle ou antérieure à 1970 : pas d&apos;heures de la caméra.</translation>
    </message>
    <message>
        <source>a region of one row holds one field only</source>
        <translation>une région d&apos;une seule ligne ne contient qu&apos;une trame</translation>
    </message>
    <message>
        <source>mean of %1,%2,%3,%4</source>
        <translation>moyenne de %1,%2,%3,%4</translation>
    </message>
    <message>
        <source>The trailer dates frames, not fields: no camera times.</source>
        <translation>La fin du fichier date des images, pas des trames : pas d&apos;heures de la caméra.</translation>
    </message>
    <message>
        <source>%1: is the recording itself; it is never changed</source>
        <translation>%1 : c&apos;est l&apos;enregistrement lui-même ; il n&apos;est jamais modifié</translation>
    </message>
    <message>
        <source>%1: %2 times for %3 frames</source>
        <translation>%1 : %2 heures pour %3 images</translation>
    </message>
    <message>
        <source>%1: cannot be written (%2)</source>
        <translation>%1 : ne peut être écrit (%2)</translation>
    </message>
</context>
<context>
    <name>SimulatorProcess</name>
    <message>
        <source>The device simulator could not be started: %1</source>
        <translation>Le simulateur d&apos;appareil n&apos;a pas pu démarrer : %1</translation>
    </message>
    <message>
        <source>The device simulator did not name its port.</source>
        <translation>Le simulateur d&apos;appareil n&apos;a pas donné son port.</translation>
    </message>
    <message>
        <source>The device simulator did not name its store.</source>
        <translation>Le simulateur d&apos;appareil n&apos;a pas donné sa mémoire.</translation>
    </message>
</context>
<context>
    <name>TForm_About</name>
    <message>
        <source>LUXORA v1.1 - About...</source>
        <translation>LUXORA v1.1 - À propos...</translation>
    </message>
</context>
<context>
    <name>TForm_Base</name>
    <message>
        <source>Traffic Log</source>
        <translation>Journal des échanges</translation>
    </message>
    <message>
        <source>The traffic log cannot be written: %1

LUXORA goes on without it.</source>
        <translation>Le journal des échanges ne peut pas être écrit : %1

LUXORA continue sans lui.</translation>
    </message>
    <message>
        <source>data</source>
        <translation>données</translation>
    </message>
    <message>
        <source>The device went away during its listing: the lists show the listing before it.</source>
        <translation>L&apos;appareil est parti pendant sa liste : les listes montrent la liste d&apos;avant.</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Build Sequence</source>
        <translation>Séquence</translation>
    </message>
    <message>
        <source>Pulse Design</source>
        <translation>Impulsions</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Datation</translation>
    </message>
    <message>
        <source>Awaiting <byte value="xd"/>
connexion</source>
        <translation>Attente<byte value="xd"/>
connexion</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Listing</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>The device listed %1 texts; only the first %2 are kept.</source>
        <translation>L&apos;appareil a listé %1 textes ; seuls les %2 premiers sont gardés.</translation>
    </message>
    <message>
        <source>the pulse %1 in the pulse window</source>
        <translation>l&apos;impulsion %1 dans la fenêtre des impulsions</translation>
    </message>
    <message>
        <source>the sequence in the sequence window</source>
        <translation>la séquence dans la fenêtre de la séquence</translation>
    </message>
    <message>
        <source>Close LUXORA</source>
        <translation>Fermer LUXORA</translation>
    </message>
    <message>
        <source>Changes to %1 were not sent to the device and will be lost. Close anyway ?</source>
        <translation>Les modifications de %1 n&apos;ont pas été envoyées à l&apos;appareil et seront perdues. Fermer quand même ?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>The device&apos;s connection: awaiting it while the serial ports are tried</source>
        <translation>La connexion de l&apos;appareil : en attente tant que les ports série sont essayés</translation>
    </message>
    <message>
        <source>Right-click: choose the serial port, or search again</source>
        <translation>Clic droit : choisir le port série, ou chercher à nouveau</translation>
    </message>
    <message>
        <source>The search for the device among the serial ports</source>
        <translation>La recherche de l&apos;appareil parmi les ports série</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>Files, the device, the manual</source>
        <translation>Les fichiers, l&apos;appareil, le manuel</translation>
    </message>
    <message>
        <source>The state of the device&apos;s GPS receiver, as the device reports it:
Awaiting data: the device has not reported it yet, or reports no GPS data;
Received: GPS data are received;
Update: the receiver is updating its data;
Almanach: the receiver is loading its almanac, the satellites&apos; orbits.</source>
        <translation>L&apos;état du récepteur GPS de l&apos;appareil, tel que l&apos;appareil l&apos;indique :
Attente données : l&apos;appareil ne l&apos;a pas encore indiqué, ou n&apos;indique aucune donnée GPS ;
Reçu : les données GPS sont reçues ;
Mise à jour : le récepteur met ses données à jour ;
Almanach : le récepteur charge son almanach, les orbites des satellites.</translation>
    </message>
    <message>
        <source>The listing did not end (%1): the lists show the listing before it.</source>
        <translation>La liste n&apos;est pas allée jusqu&apos;au bout (%1) : les listes montrent la liste précédente.</translation>
    </message>
</context>
<context>
    <name>TForm_BuildSequence</name>
    <message>
        <source>LUXORA v1.1 - Build Sequence</source>
        <translation>LUXORA v1.1 - Séquence</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Flash event</source>
        <translation>Événement flash</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Sending data to device</source>
        <translation>Envoi des données à l&apos;appareil</translation>
    </message>
    <message>
        <source>Device&apos;s sequence</source>
        <translation>Séquence de l&apos;appareil</translation>
    </message>
    <message>
        <source>The sequence %1 listed by the device cannot be read: %2.

The sequence fields show what could be read; the device keeps its sequence until one is sent.</source>
        <translation>La séquence %1 listée par l&apos;appareil ne peut pas être lue : %2.

Les champs de la séquence montrent ce qui a pu être lu ; l&apos;appareil garde sa séquence jusqu&apos;à ce qu&apos;une autre soit envoyée.</translation>
    </message>
    <message>
        <source>The start date %1 is before the year 100</source>
        <translation>La date de début %1 est avant l&apos;an 100</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Device listed again</source>
        <translation>Nouvelle liste de l&apos;appareil</translation>
    </message>
    <message>
        <source>The device has listed its sequence again. The sequence fields have changes the device does not hold.</source>
        <translation>L&apos;appareil a de nouveau listé sa séquence. Les champs de la séquence ont des modifications que l&apos;appareil ne contient pas.</translation>
    </message>
    <message>
        <source>Keep my edits</source>
        <translation>Garder mes modifications</translation>
    </message>
    <message>
        <source>Take the device&apos;s</source>
        <translation>Prendre celle de l&apos;appareil</translation>
    </message>
    <message>
        <source>Not sent: the device&apos;s sequence holds another value</source>
        <translation>Non envoyé : la séquence de l&apos;appareil contient une autre valeur</translation>
    </message>
    <message>
        <source>Every firing of this sequence is already over. Send it anyway ?</source>
        <translation>Tous les déclenchements de cette séquence sont déjà passés. L&apos;envoyer quand même ?</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message numerus="yes">
        <source>time(s)</source>
        <comment>after the count of firings</comment>
        <translation>
            <numerusform>fois</numerusform>
            <numerusform>fois</numerusform>
        </translation>
    </message>
    <message>
        <source>Send it anyway ?</source>
        <translation>L&apos;envoyer quand même ?</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Date :</translation>
    </message>
    <message>
        <source>&amp;Hour:</source>
        <translation>&amp;Heure :</translation>
    </message>
    <message>
        <source>&amp;Flash File:</source>
        <translation>&amp;Fichier flash :</translation>
    </message>
    <message>
        <source> &amp;Period:</source>
        <translation>&amp;Période :</translation>
    </message>
    <message>
        <source>&amp;Endless cycle</source>
        <translation>&amp;Cycle sans fin</translation>
    </message>
    <message>
        <source>&amp;Valider les paramètres :</source>
        <translation>&amp;Valider les paramètres :</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <comment>a count of firings, before its field</comment>
        <translation>&amp;Répéter</translation>
    </message>
</context>
<context>
    <name>TForm_NewPulse</name>
    <message>
        <source>New Pulse</source>
        <translation>Nouvelle impulsion</translation>
    </message>
    <message numerus="yes">
        <source>%n characters at most</source>
        <translation>
            <numerusform>%n caractère au plus</numerusform>
            <numerusform>%n caractères au plus</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TForm_PulseDesign</name>
    <message>
        <source>LUXORA v1.1 - Pulse Design</source>
        <translation>LUXORA v1.1 - Impulsions</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom :</translation>
    </message>
    <message>
        <source>Test Flash</source>
        <translation>Flash de test</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Teinte :</translation>
    </message>
    <message>
        <source>G: </source>
        <translation>V : </translation>
    </message>
    <message>
        <source>R: </source>
        <translation>R : </translation>
    </message>
    <message>
        <source>B: </source>
        <translation>B : </translation>
    </message>
    <message>
        <source>&amp;Duration:</source>
        <translation>&amp;Durée :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Max Level:</source>
        <translation>Niveau max :</translation>
    </message>
    <message>
        <source>Waveforms</source>
        <translation>Formes d&apos;onde</translation>
    </message>
    <message>
        <source>New Pulse</source>
        <translation>Nouvelle impulsion</translation>
    </message>
    <message>
        <source>Update Pulse</source>
        <translation>Mettre à jour l&apos;impulsion</translation>
    </message>
    <message>
        <source>Rename Pulse</source>
        <translation>Renommer l&apos;impulsion</translation>
    </message>
    <message>
        <source>Device&apos;s pulse</source>
        <translation>Impulsion de l&apos;appareil</translation>
    </message>
    <message>
        <source>The pulse %1 listed by the device cannot be read: %2.

Nothing of it is shown; the device keeps it until it is updated or deleted.</source>
        <translation>L&apos;impulsion %1 listée par l&apos;appareil ne peut pas être lue : %2.

Rien n&apos;en est montré ; l&apos;appareil la garde jusqu&apos;à ce qu&apos;elle soit mise à jour ou supprimée.</translation>
    </message>
    <message>
        <source>No pulse is selected: choose the pulse to update, or make a new one with New Pulse.</source>
        <translation>Aucune impulsion sélectionnée : choisissez l&apos;impulsion à mettre à jour, ou créez-en une avec Nouvelle impulsion.</translation>
    </message>
    <message>
        <source>No pulse is selected: choose the pulse to test first.</source>
        <translation>Aucune impulsion sélectionnée : choisissez d&apos;abord l&apos;impulsion à tester.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Carré</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sinus</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Ramp Up</source>
        <translation>Rampe montante</translation>
    </message>
    <message>
        <source>Ramp Down</source>
        <translation>Rampe descendante</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <source>x10</source>
        <translation>x10</translation>
    </message>
    <message>
        <source>x100</source>
        <translation>x100</translation>
    </message>
    <message>
        <source>Preview speed: real (x1), ten times slower (x10), a hundred times slower (x100)</source>
        <translation>Vitesse de l&apos;aperçu : réelle (x1), dix fois plus lente (x10), cent fois plus lente (x100)</translation>
    </message>
    <message>
        <source>Play the preview again and again, half a second apart</source>
        <translation>Rejouer l&apos;aperçu sans fin, à une demi-seconde d&apos;intervalle</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>Non envoyé</translation>
    </message>
    <message>
        <source>The pulse shown has changes the device does not hold: Update sends them.</source>
        <translation>L&apos;impulsion affichée a des modifications que l&apos;appareil ne contient pas : Mise à jour les envoie.</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Dessin</translation>
    </message>
    <message>
        <source>Drawn curve</source>
        <translation>Courbe dessinée</translation>
    </message>
    <message>
        <source>Load Pulse</source>
        <translation>Charger une impulsion</translation>
    </message>
    <message>
        <source>Import Curve</source>
        <translation>Importer une courbe</translation>
    </message>
    <message>
        <source>Imported curve</source>
        <translation>Courbe importée</translation>
    </message>
    <message>
        <source>The pulse&apos;s colour: click, or Space, to choose another</source>
        <translation>La couleur de l&apos;impulsion : cliquez, ou Espace, pour en choisir une autre</translation>
    </message>
    <message>
        <source>Square: the maximum level for the whole duration</source>
        <translation>Carré : le niveau maximal pendant toute la durée</translation>
    </message>
    <message>
        <source>Sine: rises from 0 to the maximum level and falls back, smoothly</source>
        <translation>Sinus : monte de 0 au niveau maximal et redescend, en douceur</translation>
    </message>
    <message>
        <source>Triangle: rises, then falls, in straight lines</source>
        <translation>Triangle : monte, puis descend, en lignes droites</translation>
    </message>
    <message>
        <source>Ramp up: rises in a straight line</source>
        <translation>Rampe montante : monte en ligne droite</translation>
    </message>
    <message>
        <source>Ramp down: falls in a straight line</source>
        <translation>Rampe descendante : descend en ligne droite</translation>
    </message>
    <message>
        <source>Delete Pulse</source>
        <translation>Supprimer l&apos;impulsion</translation>
    </message>
    <message>
        <source>The test of %1 was sent to the device.</source>
        <translation>Le test de %1 a été envoyé à l&apos;appareil.</translation>
    </message>
    <message>
        <source>not named yet</source>
        <translation>encore sans nom</translation>
    </message>
    <message>
        <source>&amp;Loop</source>
        <translation>&amp;Boucle</translation>
    </message>
</context>
<context>
    <name>TSdpoSerial</name>
    <message>
        <source>Could not open device </source>
        <translation>Impossible d&apos;ouvrir le port </translation>
    </message>
    <message>
        <source>ComPort error: can not read from a closed port.</source>
        <translation>Erreur de port série : lecture impossible sur un port fermé.</translation>
    </message>
    <message>
        <source>the port %1 is closed</source>
        <translation>le port %1 est fermé</translation>
    </message>
    <message>
        <source>writing to %1 failed: %2</source>
        <translation>l&apos;écriture sur %1 a échoué : %2</translation>
    </message>
    <message>
        <source>the port took %1 of %2 bytes</source>
        <translation>le port a pris %1 octets sur %2</translation>
    </message>
</context>
<context>
    <name>TextChecks</name>
    <message>
        <source>begins with a UTF-8 byte order mark (BOM); a device text begins with its first tag</source>
        <translation>commence par une marque d&apos;ordre des octets UTF-8 (BOM) ; un texte de l&apos;appareil commence par sa première balise</translation>
    </message>
    <message>
        <source>is larger than %1 bytes, far more than any pulse or event text</source>
        <translation>fait plus de %1 octets, bien plus que tout texte d&apos;impulsion ou d&apos;événement</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>the text ends where %1 is expected</source>
        <translation>le texte se termine là où %1 est attendu</translation>
    </message>
    <message>
        <source>ends with LF alone; lines end with CR LF</source>
        <translation>se termine par LF seul ; les lignes se terminent par CR LF</translation>
    </message>
    <message>
        <source>holds a CR without LF; lines end with CR LF</source>
        <translation>contient un CR sans LF ; les lignes se terminent par CR LF</translation>
    </message>
    <message>
        <source>%1 is expected, not %2</source>
        <translation>%1 est attendu, pas %2</translation>
    </message>
    <message>
        <source>the text ends after %1, without CR LF</source>
        <translation>le texte se termine après %1, sans CR LF</translation>
    </message>
    <message>
        <source>%1 ends the text: nothing may follow it, not even CR LF</source>
        <translation>%1 termine le texte : rien ne peut le suivre, pas même CR LF</translation>
    </message>
    <message>
        <source>the text ends after the %1, without CR LF</source>
        <translation>le texte se termine après « %1 », sans CR LF</translation>
    </message>
    <message>
        <source>the %1 line %2 does not end with %3</source>
        <translation>la ligne « %1 » %2 ne se termine pas par %3</translation>
    </message>
    <message>
        <source>the %1 %2 is not valid UTF-8</source>
        <translation>« %1 » %2 n&apos;est pas de l&apos;UTF-8 valide</translation>
    </message>
    <message>
        <source>the %1 %2: %3</source>
        <translation>« %1 » %2 : %3</translation>
    </message>
    <message>
        <source>the %1 %2 is not a whole number of digits</source>
        <translation>« %1 » %2 n&apos;est pas un nombre entier de chiffres</translation>
    </message>
    <message>
        <source>the %1 %2 is not %3 to %4</source>
        <translation>« %1 » %2 n&apos;est pas entre %3 et %4</translation>
    </message>
    <message>
        <source>sample line %1 of %2</source>
        <translation>ligne d&apos;échantillon %1 sur %2</translation>
    </message>
    <message>
        <source>&quot;&lt;/wave&gt;&quot; after %1 sample lines; the duration %2 needs %2</source>
        <translation>« &lt;/wave&gt; » après %1 lignes d&apos;échantillons ; la durée %2 en demande %2</translation>
    </message>
    <message>
        <source>%1 is not a sample line: three components of three digits separated by &quot;;&quot;, such as 255;128;000</source>
        <translation>%1 n&apos;est pas une ligne d&apos;échantillon : trois composantes de trois chiffres séparées par « ; », comme 255;128;000</translation>
    </message>
    <message>
        <source>the component %1 is above %2</source>
        <translation>la composante %1 dépasse %2</translation>
    </message>
    <message>
        <source>pulse name</source>
        <translation>nom d&apos;impulsion</translation>
    </message>
    <message>
        <source>duration</source>
        <translation>durée</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>maximum level</source>
        <translation>niveau maximal</translation>
    </message>
    <message>
        <source>type word</source>
        <translation>mot de type</translation>
    </message>
    <message>
        <source>the type word %1 is none of square, sinus, triangle, rampup, rampdown and custom</source>
        <translation>le mot de type %1 n&apos;est aucun de square, sinus, triangle, rampup, rampdown et custom</translation>
    </message>
    <message>
        <source>%1 is a sample line too many: the duration is %2</source>
        <translation>%1 est une ligne d&apos;échantillon de trop : la durée est %2</translation>
    </message>
    <message>
        <source>start</source>
        <translation>début</translation>
    </message>
    <message>
        <source>the start %1 is not a date and a time such as %2</source>
        <translation>le début %1 n&apos;est pas une date et une heure comme %2</translation>
    </message>
    <message>
        <source>the %1 is empty</source>
        <translation>« %1 » est vide</translation>
    </message>
    <message>
        <source>the %1 %2 holds other characters than digits and &quot;:&quot;</source>
        <translation>« %1 » %2 contient d&apos;autres caractères que des chiffres et « : »</translation>
    </message>
    <message>
        <source>event name</source>
        <translation>nom d&apos;événement</translation>
    </message>
    <message>
        <source>period</source>
        <translation>période</translation>
    </message>
    <message>
        <source>repeat</source>
        <translation>répétition</translation>
    </message>
</context>
<context>
    <name>TextSet</name>
    <message>
        <source>is a second event beside %1: the device keeps one sequence</source>
        <translation>est un second événement à côté de %1 : l&apos;appareil garde une seule séquence</translation>
    </message>
    <message>
        <source>holds the pulse &quot;%1&quot; as %2 does: the device keeps one text per pulse</source>
        <translation>contient l&apos;impulsion « %1 » comme %2 : l&apos;appareil garde un seul texte par impulsion</translation>
    </message>
</context>
<context>
    <name>TextUploader</name>
    <message>
        <source>not sent: %1</source>
        <translation>non envoyé : %1</translation>
    </message>
    <message>
        <source>the device did not answer the upload within %1 s</source>
        <translation>l&apos;appareil n&apos;a pas répondu à l&apos;envoi dans les %1 s</translation>
    </message>
    <message>
        <source>the device went away before it answered the upload</source>
        <translation>l&apos;appareil est parti avant d&apos;avoir répondu à l&apos;envoi</translation>
    </message>
</context>
<context>
    <name>TimingChart</name>
    <message>
        <source>Light curve</source>
        <translation>Courbe de lumière</translation>
    </message>
    <message>
        <source>Fitted model</source>
        <translation>Modèle ajusté</translation>
    </message>
    <message>
        <source>Flashes</source>
        <translation>Flashs</translation>
    </message>
    <message>
        <source>Flashes matching no firing</source>
        <translation>Flashs sans déclenchement correspondant</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
</context>
<context>
    <name>TimingReport</name>
    <message numerus="yes">
        <source>%n frame(s) dropped</source>
        <translation>
            <numerusform>%n image perdue</numerusform>
            <numerusform>%n images perdues</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) doubled</source>
        <translation>
            <numerusform>%n image doublée</numerusform>
            <numerusform>%n images doublées</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 before frame %2</source>
        <translation>%1 avant l&apos;image %2</translation>
    </message>
    <message>
        <source>%1 between frames %2 and %3 (taken before %3)</source>
        <translation>%1 entre les images %2 et %3 (compté avant %3)</translation>
    </message>
    <message>
        <source>First frame UTC: %1 ± %2 ms</source>
        <translation>Première image UTC : %1 ± %2 ms</translation>
    </message>
    <message>
        <source>± %1 ppm</source>
        <translation>± %1 ppm</translation>
    </message>
    <message>
        <source>held: one flash cannot tell it</source>
        <translation>fixée : un seul flash ne peut pas la donner</translation>
    </message>
    <message>
        <source>Frame period: %1 s %2 (%3 frames a second)</source>
        <translation>Période des images : %1 s %2 (%3 images par seconde)</translation>
    </message>
    <message>
        <source>Flashes used: %1 of %2 found</source>
        <translation>Flashs utilisés : %1 sur %2 trouvés</translation>
    </message>
    <message>
        <source>Residual rms: %1 (gain %2, background %3)</source>
        <translation>Résidu rms : %1 (gain %2, fond %3)</translation>
    </message>
    <message>
        <source>Dropped or doubled frames: none seen</source>
        <translation>Images perdues ou doublées : aucune vue</translation>
    </message>
    <message>
        <source>Dropped or doubled frames: %1</source>
        <translation>Images perdues ou doublées : %1</translation>
    </message>
    <message>
        <source>Flash matching no firing: frames %1 to %2</source>
        <translation>Flash sans déclenchement correspondant : images %1 à %2</translation>
    </message>
    <message>
        <source>Saturated frames left out: %1</source>
        <translation>Images saturées écartées : %1</translation>
    </message>
    <message>
        <source>Bound: ± %1 ms (the least the recording&apos;s noise allows)</source>
        <translation>Borne : ± %1 ms (le mieux que permet le bruit de l&apos;enregistrement)</translation>
    </message>
    <message>
        <source>Fit: chi-square %1 per degree of freedom (the noise alone: about 1)</source>
        <translation>Ajustement : khi-deux %1 par degré de liberté (le bruit seul : environ 1)</translation>
    </message>
    <message>
        <source>%1 ± %2 ppm</source>
        <translation>%1 ± %2 ppm</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnue</translation>
    </message>
    <message>
        <source>Camera clock: %1 ± %2 ms from UTC, drift %3</source>
        <translation>Horloge de la caméra : %1 ± %2 ms de l&apos;UTC, dérive %3</translation>
    </message>
    <message>
        <source>Columns: signal &quot;%1&quot;, frame %2, camera time %3</source>
        <translation>Colonnes : signal « %1 », image %2, temps de la caméra %3</translation>
    </message>
    <message>
        <source>by row order</source>
        <translation>par ordre des lignes</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Rows left out (an empty or unreadable cell): %1, the first on line %2</source>
        <translation>Lignes écartées (une case vide ou illisible) : %1, la première à la ligne %2</translation>
    </message>
</context>
<context>
    <name>TimingWindow</name>
    <message>
        <source>LUXORA v1.1 - Timing</source>
        <translation>LUXORA v1.1 - Datation</translation>
    </message>
    <message>
        <source>Open Light Curve</source>
        <translation>Ouvrir une courbe de lumière</translation>
    </message>
    <message>
        <source>Open Sequence</source>
        <translation>Ouvrir une séquence</translation>
    </message>
    <message>
        <source>Event files (*.eve);;All files (*)</source>
        <translation>Fichiers d&apos;événement (*.eve);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open Pulse</source>
        <translation>Ouvrir une impulsion</translation>
    </message>
    <message>
        <source>Pulse files (*.imp);;All files (*)</source>
        <translation>Fichiers d&apos;impulsion (*.imp);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Export Frame Times</source>
        <translation>Exporter les instants des images</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>From the device</source>
        <translation>De l&apos;appareil</translation>
    </message>
    <message>
        <source>From files</source>
        <translation>De fichiers</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>from the curve</source>
        <translation>de la courbe</translation>
    </message>
    <message>
        <source> fps</source>
        <translation> i/s</translation>
    </message>
    <message>
        <source>(row order)</source>
        <translation>(n° de ligne)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) read; signal &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n image lue ; signal « %1 ».</numerusform>
            <numerusform>%n images lues ; signal « %1 ».</numerusform>
        </translation>
    </message>
    <message>
        <source>the device has listed no sequence: connect it, or take the sequence from files</source>
        <translation>l&apos;appareil n&apos;a listé aucune séquence : connectez-le, ou prenez la séquence dans des fichiers</translation>
    </message>
    <message>
        <source>the device&apos;s sequence fires %1, which the device does not list</source>
        <translation>la séquence de l&apos;appareil déclenche %1, que l&apos;appareil ne liste pas</translation>
    </message>
    <message>
        <source>choose the event file and the pulse file it fires</source>
        <translation>choisissez le fichier d&apos;événement et le fichier de l&apos;impulsion qu&apos;il déclenche</translation>
    </message>
    <message numerus="yes">
        <source>%n firing(s)</source>
        <translation>
            <numerusform>%n déclenchement</numerusform>
            <numerusform>%n déclenchements</numerusform>
        </translation>
    </message>
    <message>
        <source>endless</source>
        <translation>sans fin</translation>
    </message>
    <message>
        <source>%1: pulse %2 (%3 ms), from %4, every %5 s, %6</source>
        <translation>%1 : impulsion %2 (%3 ms), à partir de %4, toutes les %5 s, %6</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Datation</translation>
    </message>
    <message>
        <source>Open a light curve first.</source>
        <translation>Ouvrez d&apos;abord une courbe de lumière.</translation>
    </message>
    <message>
        <source>Fitting...</source>
        <translation>Ajustement...</translation>
    </message>
    <message>
        <source>Cancelled: no result.</source>
        <translation>Annulé : pas de résultat.</translation>
    </message>
    <message>
        <source>No fit: %1.</source>
        <translation>Pas d&apos;ajustement : %1.</translation>
    </message>
    <message>
        <source>Whole recording</source>
        <translation>Tout l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Flash %1: firing #%2, %3</source>
        <translation>Flash %1 : déclenchement n°%2, %3</translation>
    </message>
    <message>
        <source>Flash %1: matches no firing</source>
        <translation>Flash %1 : aucun déclenchement correspondant</translation>
    </message>
    <message>
        <source>Warning: %1.</source>
        <translation>Attention : %1.</translation>
    </message>
    <message>
        <source>Light curves and recordings (*.csv *.tsv *.txt *.ser *.fit *.fits *.fts *.avi *.mkv *.mp4 *.mov);;All files (*)</source>
        <translation>Courbes de lumière et enregistrements (*.csv *.tsv *.txt *.ser *.fit *.fits *.fts *.avi *.mkv *.mp4 *.mov);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open a CSV or TSV light curve or a recording (SER, FITS, video), or drop it here</source>
        <translation>Ouvrez une courbe de lumière CSV ou TSV ou un enregistrement (SER, FITS, vidéo), ou déposez-le ici</translation>
    </message>
    <message>
        <source>The recording is still being read.</source>
        <translation>L&apos;enregistrement est encore en cours de lecture.</translation>
    </message>
    <message>
        <source>The light curve being timed: a CSV or TSV table of the brightness in each frame, or a recording (SER, FITS, video) read into one</source>
        <translation>La courbe de lumière à dater : un tableau CSV ou TSV de la luminosité de chaque image, ou un enregistrement (SER, FITS, vidéo) lu en courbe</translation>
    </message>
    <message>
        <source>Open a light curve or a recording; dropping the file on the window opens it as well</source>
        <translation>Ouvrir une courbe de lumière ou un enregistrement ; déposer le fichier sur la fenêtre l&apos;ouvre aussi</translation>
    </message>
    <message>
        <source>The curve&apos;s column that holds the brightness measured in each frame</source>
        <translation>La colonne de la courbe qui contient la luminosité mesurée dans chaque image</translation>
    </message>
    <message>
        <source>The curve&apos;s column that numbers the frames</source>
        <translation>La colonne de la courbe qui numérote les images</translation>
    </message>
    <message>
        <source>The curve&apos;s column of the camera&apos;s own time stamps, if it has one: the result tells how far they lie from the times found</source>
        <translation>La colonne des horodatages propres à la caméra, si la courbe en a une : le résultat dit de combien ils s&apos;écartent des instants trouvés</translation>
    </message>
    <message>
        <source>The flashes that the camera recorded: the sequence and pulse the device holds, or an event file and a pulse file</source>
        <translation>Les flashs que la caméra a enregistrés : la séquence et l&apos;impulsion que l&apos;appareil contient, ou un fichier d&apos;événement et un fichier d&apos;impulsion</translation>
    </message>
    <message>
        <source>Open the event file (.eve) of the sequence that fired</source>
        <translation>Ouvrir le fichier d&apos;événement (.eve) de la séquence qui s&apos;est déclenchée</translation>
    </message>
    <message>
        <source>Open the pulse file (.imp) of the pulse that fired</source>
        <translation>Ouvrir le fichier d&apos;impulsion (.imp) de l&apos;impulsion qui s&apos;est déclenchée</translation>
    </message>
    <message>
        <source>The sequence the flashes are compared with, or why there is none yet</source>
        <translation>La séquence à laquelle les flashs sont comparés, ou pourquoi il n&apos;y en a pas encore</translation>
    </message>
    <message>
        <source>The camera&apos;s exposure time of one frame</source>
        <translation>Le temps de pose d&apos;une image de la caméra</translation>
    </message>
    <message>
        <source>The camera&apos;s nominal frames per second; &quot;from the curve&quot;: the frame period comes from the camera times, or from the flashes&apos; spacing</source>
        <translation>Les images par seconde nominales de la caméra ; « de la courbe » : la période des images vient des temps de la caméra, ou de l&apos;espacement des flashs</translation>
    </message>
    <message>
        <source>When known, about when the first frame was taken, in UTC: it tells which firing each flash is; without it the camera times tell</source>
        <translation>Si on le sait, vers quand la première image a été prise, en UTC : cela dit à quel déclenchement correspond chaque flash ; sinon les temps de la caméra le disent</translation>
    </message>
    <message>
        <source>Find when each frame was taken, from the flashes in the curve</source>
        <translation>Trouver quand chaque image a été prise, d&apos;après les flashs de la courbe</translation>
    </message>
    <message>
        <source>Stop the fit under way</source>
        <translation>Arrêter l&apos;ajustement en cours</translation>
    </message>
    <message>
        <source>How far the fit has come</source>
        <translation>L&apos;avancement de l&apos;ajustement</translation>
    </message>
    <message>
        <source>The chart shows the whole curve, or the frames around one flash</source>
        <translation>Le graphique montre la courbe entière, ou les images autour d&apos;un flash</translation>
    </message>
    <message>
        <source>Save the time found for each frame in a CSV file</source>
        <translation>Enregistrer l&apos;instant trouvé pour chaque image dans un fichier CSV</translation>
    </message>
    <message>
        <source>The light curve against the frame numbers, the fitted model over it and the flashes marked; drag a rectangle to zoom in</source>
        <translation>La courbe de lumière selon le numéro d&apos;image, le modèle ajusté par-dessus et les flashs marqués ; tirer un rectangle pour agrandir</translation>
    </message>
    <message>
        <source>The fitted model does not follow the curve well: the times found may be wrong</source>
        <translation>Le modèle ajusté suit mal la courbe : les instants trouvés peuvent être faux</translation>
    </message>
    <message>
        <source>The fit&apos;s result: when the frames were taken and how sure that is, or why no time can be given</source>
        <translation>Le résultat de l&apos;ajustement : quand les images ont été prises et avec quelle certitude, ou pourquoi aucun instant ne peut être donné</translation>
    </message>
    <message>
        <source>&amp;Light curve:</source>
        <translation>&amp;Courbe de lumière :</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Signal:</source>
        <translation>&amp;Signal :</translation>
    </message>
    <message>
        <source>&amp;Frame number:</source>
        <translation>&amp;Numéro d&apos;image :</translation>
    </message>
    <message>
        <source>Camera &amp;time:</source>
        <translation>&amp;Temps de la caméra :</translation>
    </message>
    <message>
        <source>Se&amp;quence:</source>
        <translation>Sé&amp;quence :</translation>
    </message>
    <message>
        <source>E&amp;vent File...</source>
        <translation>Fichier d&apos;é&amp;vénement...</translation>
    </message>
    <message>
        <source>&amp;Pulse File...</source>
        <translation>Fichier d&apos;&amp;impulsion...</translation>
    </message>
    <message>
        <source>E&amp;xposure:</source>
        <translation>&amp;Pose :</translation>
    </message>
    <message>
        <source>Frame &amp;rate:</source>
        <translation>Ca&amp;dence d&apos;images :</translation>
    </message>
    <message>
        <source>First frame &amp;near (UTC):</source>
        <translation>1re ima&amp;ge vers (UTC) :</translation>
    </message>
    <message>
        <source>F&amp;it</source>
        <translation>&amp;Ajuster</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Ann&amp;uler</translation>
    </message>
    <message>
        <source>S&amp;how:</source>
        <translation>A&amp;fficher :</translation>
    </message>
    <message>
        <source>&amp;Export Frame Times...</source>
        <translation>&amp;Exporter les instants des images...</translation>
    </message>
</context>
<context>
    <name>UploadNotice</name>
    <message>
        <source>Upload completed</source>
        <translation>Envoi terminé</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <translation>Non confirmé</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>Not confirmed, but the device holds it</source>
        <translation>Non confirmé, mais bien reçu</translation>
    </message>
    <message>
        <source>Not confirmed: the device does not hold it</source>
        <translation>Non confirmé : pas reçu</translation>
    </message>
</context>
<context>
    <name>UploadResult</name>
    <message>
        <source>%1 of %2 texts uploaded.</source>
        <translation>%1 textes envoyés sur %2.</translation>
    </message>
    <message>
        <source>Cancelled: %1 of %2 texts uploaded.</source>
        <translation>Annulé : %1 textes envoyés sur %2.</translation>
    </message>
    <message>
        <source>%1: %2 (%3 of %4 texts uploaded before it).</source>
        <translation>%1 : %2 (%3 textes envoyés sur %4 avant lui).</translation>
    </message>
    <message>
        <source>What the device holds is not checked: %1</source>
        <translation>Ce que contient l&apos;appareil n&apos;est pas vérifié : %1</translation>
    </message>
    <message>
        <source>The device holds every text as sent.</source>
        <translation>L&apos;appareil contient chaque texte tel qu&apos;il a été envoyé.</translation>
    </message>
    <message>
        <source>The device does not hold as sent: %1.</source>
        <translation>Textes que l&apos;appareil ne contient pas tels qu&apos;envoyés : %1.</translation>
    </message>
</context>
<context>
    <name>VideoRecording</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>cannot be read (not a file)</source>
        <translation>illisible (ce n&apos;est pas un fichier)</translation>
    </message>
    <message>
        <source>no video stream FFmpeg can decode</source>
        <translation>aucun flux vidéo que FFmpeg sache décoder</translation>
    </message>
    <message>
        <source>a frame of %1x%2 pixels</source>
        <translation>une image de %1x%2 pixels</translation>
    </message>
    <message>
        <source>%1: the frames change size from %2x%3 to %4x%5</source>
        <translation>%1 : les images changent de taille de %2x%3 à %4x%5</translation>
    </message>
    <message>
        <source>%1: frames of %2 cannot be converted to grey</source>
        <translation>%1 : les images en %2 ne peuvent être converties en gris</translation>
    </message>
    <message>
        <source>video (%1)</source>
        <translation>vidéo (%1)</translation>
    </message>
    <message>
        <source>a region of one row holds one field only</source>
        <translation>une région d&apos;une seule ligne ne contient qu&apos;une trame</translation>
    </message>
    <message>
        <source>%1: holds no frame FFmpeg can decode</source>
        <translation>%1 : ne contient aucune image que FFmpeg sache décoder</translation>
    </message>
    <message>
        <source>The stream&apos;s timestamps do not count its frames: the frames are numbered in their order.</source>
        <translation>Les horodatages du flux ne comptent pas ses images : les images sont numérotées dans leur ordre.</translation>
    </message>
    <message>
        <source>The stream&apos;s timestamps skip %1 frames: they were lost.</source>
        <translation>Les horodatages du flux sautent %1 images : elles ont été perdues.</translation>
    </message>
    <message>
        <source>mean of %1,%2,%3,%4</source>
        <translation>moyenne de %1,%2,%3,%4</translation>
    </message>
</context>
<context>
    <name>Waveforms</name>
    <message>
        <source>A pulse lasts at most %1 ms; %2 ms is refused.</source>
        <translation>Une impulsion dure au plus %1 ms ; %2 ms est refusé.</translation>
    </message>
    <message>
        <source>Unknown waveform kind %1.</source>
        <translation>Forme d&apos;onde inconnue %1.</translation>
    </message>
</context>
<context>
    <name>WorkerJob</name>
    <message>
        <source>the computer has not memory enough for this recording</source>
        <translation>l&apos;ordinateur n&apos;a pas assez de mémoire pour cet enregistrement</translation>
    </message>
    <message>
        <source>the computer has not memory enough for this curve</source>
        <translation>l&apos;ordinateur n&apos;a pas assez de mémoire pour cette courbe</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Designs light pulses and flash sequences for the LUXORA GPS flash device and uploads them over its serial port.</source>
        <translation>Dessine des impulsions lumineuses et des séquences de flashs pour l&apos;appareil flash GPS LUXORA et les envoie par son port série.</translation>
    </message>
    <message>
        <source>Also try the serial port NAME when searching for the device (repeatable).</source>
        <translation>Essayer aussi le port série NOM en cherchant l&apos;appareil (répétable).</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOM</translation>
    </message>
    <message>
        <source>Start a simulated device and work with it instead of the serial ports of this computer.</source>
        <translation>Démarrer un appareil simulé et travailler avec lui au lieu des ports série de cet ordinateur.</translation>
    </message>
    <message>
        <source>Also append every command written and every packet received, with its UTC time, to FILE.</source>
        <translation>Ajouter aussi au FICHIER chaque commande écrite et chaque paquet reçu, avec son heure UTC.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
</context>
</TS>
