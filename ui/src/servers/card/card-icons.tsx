// The icons of the server card and row: plain line drawings in the text colour of their parent.
import { drawings, sizedLineIcons, type IconProps } from '../../core/ui/icons';
import { AutoJoinIcon, Spinner } from '../auto-join/auto-join-icons';

const line = sizedLineIcons('h-4 w-4');

const People = line(drawings.users);
const Globe = line(drawings.globe);
const Star = line(drawings.star, { fillable: true });
const Play = line(drawings.play, { fillable: true });
const Pin = line(
  <>
    <path d="M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21z" />
    <circle cx="12" cy="9.5" r="2.5" />
  </>,
);
const Servers = line(drawings.servers);
const Up = line(drawings.up);
const Down = line(drawings.down);

const AutoJoin = ({ className = 'h-4 w-4' }: IconProps) => <AutoJoinIcon className={`shrink-0 ${className}`} />;
const Busy = ({ className = 'h-4 w-4' }: IconProps) => <Spinner className={className} />;

export const cardIcons = { People, Globe, Star, Play, AutoJoin, Servers, Busy };
export const rowIcons = { People, Pin, Star, Play, AutoJoin, Servers };
export const moveIcons = { Up, Down };
